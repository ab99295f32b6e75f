// GameWindow: the game's one GLUT window. Owns the table view and the status bar,
// draws them, keeps them sized to the window, turns keys, menu choices and mouse drags
// into game actions, runs the shot loop and prints the shot statistics.
#pragma once

#include <cstdint>
#include <string>

#include "play/player_settings.h"
#include "platform/user_file.h"
#include "shell/glut_window.h"

class Panel;
class RealTableController;
class TableView;
class StatusBar;

class GameWindow : public GlutWindow {
 public:
  // Creates the GLUT window (its OpenGL context becomes current) and both panels.
  GameWindow(const char* title, int width, int height, unsigned displayMode, unsigned callbackMask);
  // Deletes the panels; the base destroys the GLUT window.
  ~GameWindow() override;

  // Clears, draws both panels in their scissor boxes and swaps. Returns 0.
  int display() override;
  // Table view below, 26-pixel status bar along the top. Returns 0.
  int reshape(int width, int height) override;
  int keyboard(unsigned char key, int x, int y) override;
  // F1 shows or hides the panel of added keys. Arrow keys in Hit mode on the real
  // table move the cue tip's contact point by a tenth of the ball's radius.
  int special(int key, int x, int y) override;
  int mouse(int button, int state, int x, int y) override;
  // Drags with the left button: camera in Table and Stick mode, stick in Hit mode.
  int motion(int x, int y) override;
  // Menu codes: 0-2 re-rack, 3 Help, 4 About, 5 Wireframe, 6 TexMap, 9 Quit (exit 1).
  int menu(int value) override;
  // While a real-table shot is shown, draws its next frame; then prints
  // "F: frames T: seconds fps: rate" once per shot loop. Returns 0.
  int idle() override;
  // Another program destroyed the window: the game ends as on Quit (exit status 1,
  // with the exit cleanup). Does not return.
  int destroyed() override;

  // Builds the right-button menus, the classic table's and the real table's, and
  // attaches the one of the table in play. Returns 0.
  int createMenu();
  // Steps and draws until the shot is over. On the real table draws the first frame
  // of the shot and leaves the rest to the idle callback, a frame per call at the
  // clock's time since the strike, so the window answers input during the shot.
  // Returns 0.
  int runShot();
  // on 1 puts the real table in play, 0 the classic one, racking anew. With announce
  // set (the `x` key) the status bar says which table is in play and the window is
  // drawn; without (the command line) nothing is drawn and the ball row stays full.
  // Returns 0.
  int useRealTable(int on, int announce);
  // Replaces the status message and redraws the status bar at once. Returns 0.
  int setStatus(const char* text);
  // While on, the start-up loader owns GLUT's one idle slot: the window's own changes
  // to it (the statistics after a shot, the clearing after a menu command) are held
  // back instead of displacing the loader. Turning it off applies the last change
  // held back, if any. Returns 0.
  int setLoading(int on);

  // Writes the settings, with the table in play, to settingsFile when there is one; a
  // failure is one line on standard error, play goes on.
  void saveSettings();

  // The statistics line for frames passes in totalSeconds: six significant digits in
  // general notation, the rate as a float, newline included.
  static std::string statisticsLine(int frames, double totalSeconds);

  TableView* tableView() const;
  StatusBar* statusBar() const;
  // The real table's play; in play while realTable()->active().
  RealTableController* realTable() const;

  Panel* panels[2];        // owned: the table view, then the status bar (drawing order)
  int busy;                // a shot loop has not yet drawn its first pass
  int lastX, lastY;        // pointer at the last press or drag, GLUT window coordinates
  int mouseDown;           // the left button is held
  int stickMode;           // the cue stick is shown
  int hitMode;             // vertical drags push the stick
  double totalSeconds;     // seconds in shot loops since start
  int frames;              // passes of all shot loops since start
  std::uint32_t startTime; // clock at the start of the latest shot loop, ms
  std::uint32_t endTime;   // clock when the latest statistics were taken, ms
  int loading;             // the start-up loader holds the idle slot
  int heldIdle;            // idle change held back while loading: -1 none, 0 off, 1 statistics
  int realShot;            // a real-table shot is being shown by the idle callback
  PlayerSettings settings; // the player's choices: table, mute, aim guide
  UserFile settingsFile{""};  // where they are kept; empty: nowhere (set by main)
  RealTableController* real;  // owned: the real table, beside the classic one
  int classicMenu = 0;     // GLUT ids of the two tables' menus; 0 until made
  int realMenu = 0;
  int computerWaits = 0;   // the idle callback moves the computer's turn on

 private:
  // Hands the idle callback to the computer's turn when one is due.
  void watchComputer();
  // Attaches the menu of the table in play to the right button.
  void attachMenu();
  // Carries out what the real table's controller made of an input (a redraw, or the
  // shot loop for a stroke). 1 when the input was the real table's.
  int answer(int handled);
  // Turns the statistics idle callback on or off, or holds the change back while loading.
  void requestIdle(int on);
  // Draws the real-table shot at the clock's time since the strike; clears realShot
  // when it is over.
  void showRealFrame();
};

// The one game window, set by main and deleted at exit.
extern GameWindow* game_window;
