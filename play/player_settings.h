// PlayerSettings: what a player chose and expects to find again next time (the table,
// sound muted, the aim guide), kept in $XDG_CONFIG_HOME/zelbar/settings. The file is
// small text, one "key value" line each after a first line naming it:
//   zelbar-settings 1
//   table real
//   mute 0
//   aim-guide 1
//   window 800 600 40 30
//   opponent hard
//   race 3
//   seed 20261218
//   graphics high
// The window line (width, height, x, y in pixels) is there once the game has kept a
// window, the others when they differ from the defaults (a person, a race to one game,
// seed 1, low graphics); older files without them read as well. The graphics line says
// how much the real table draws: "low" (the default, also when the line is missing) or
// "high" (shadows, reflections, smooth edges), which a software renderer draws at a
// fraction of low's frame rate.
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
  int opponent = 0;        // the two-player games' second seat: 0 a person, 1 to 3 the
                           // computer, easy, medium or hard
  int raceTo = 1;          // games to win a race, 1 to 9
  unsigned long long seed = 1;  // the racks and the computer's play come from it
  bool highGraphics = false;  // the real table with shadows, reflections and smooth edges
};
