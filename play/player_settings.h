// PlayerSettings: what a player chose and expects to find again next time (the table,
// sound muted, the aim guide), kept in $XDG_CONFIG_HOME/zelbar/settings. The file is
// small text, one "key value" line each after a first line naming it:
//   zelbar-settings 1
//   table real
//   mute 0
//   aim-guide 1
//   window 800 600 40 30
//   graphics low
// The window line (width, height, x, y in pixels) is there once the game has kept a
// window; older files without it read as well. The graphics line says how much the
// real table draws: "high" (the default, also when the line is missing) or "low" for
// a slow machine; it is written when low.
#pragma once

#include <string>

class UserFile;

class PlayerSettings {
 public:
  // Reads settings text. False when it is not whole settings text (a broken or cut-off
  // file); the fields then keep their values.
  bool parse(const std::string& text);
  // The file's text for the current values.
  std::string text() const;
  // Loads the file when there is one. "" when it was read or is absent; else a line
  // for the player saying what was wrong (the defaults stay, and the next save
  // replaces the file).
  std::string load(const UserFile& file);
  // Replaces the file; "" on success, else the reason (the old file stays as it was).
  std::string save(const UserFile& file) const;

  bool realTable = false;  // play on the real table
  bool mute = false;       // all sound off
  bool aimGuide = false;   // the aim guide is drawn
  int windowWidth = 0;     // the window's size and place when the game last ended;
  int windowHeight = 0;    // 0 by 0: none kept (the default size, GLUT's place)
  int windowX = 0;
  int windowY = 0;
  bool highGraphics = true;  // the real table with shadows, reflections and smooth edges
};
