// The help screen: a dark translucent panel with a bevelled frame and 21 lines of
// white text over the table view, in the view units of its projection.
#include <GL/gl.h>

#include "views/drawing.h"
#include "views/table_view.h"

namespace {

struct HelpLine {
  float step;  // view units below the line before
  const char* text;
};

constexpr HelpLine kHelpLines[] = {
    {3.5f, "               Zelbar v0.9 - TORV GAMING"},
    {3, "                      Help Screen"},
    {3, " _____________________________________________________"},
    {6, "I. Menu Options:"},
    {5, "Depress the RMB to access the menu from anywhere on the"},
    {3, "intro screen.  Select from the following basic options:"},
    {4, "     New Game - Starts a new single player game."},
    {3, "     Practice - Practice shots with a single ball."},
    {3, "     2-Player - Starts a new 2-player game."},
    {3, "     Help     - Enter/Exit the Help Screen."},
    {3, "     Exit     - Exit the game."},
    {5, "II. Game Modes:"},
    {5, "There are 3 modes in Zelbar: Table, Stick. & Hit. In"},
    {3, "Table mode (default), depress the LMB while moving the"},
    {3, "mouse to tumble around the table. Toggle on Stick mode"},
    {3, "to position the cue stick for a shot. Toggle on Hit"},
    {3, "mode and use the mouse to simulate the stick action."},
    {6, "III. Hot Keys:  'h' - Enter/Exit the Help Screen."},
    {3, "                'q' - Quit the Game."},
    {3, "                '1' - Toggle on Hit Mode."},
    {3, "           SPACEBAR - Toggle between Table/Stick Mode."},
};

// The keys the game gained beside the ones above, on a panel of its own (F1), so the
// help screen stays as players know it.
constexpr HelpLine kKeysLines[] = {
    {3.5f, "                 Zelbar v0.9 - More Keys"},
    {3, " _____________________________________________________"},
    {6, "   'x' - Classic or real table (balls at rest)."},
    {3, "   'm' - Sound off/on.      F1 - Enter/Exit this screen."},
    {5, "On the real table:"},
    {4, "   Drag - Sideways aims, down/up sets the power"},
    {3, "          (Shift held at the press: finer)."},
    {3, "   ',' '.' - Aim by 0.1 deg ('<' '>' by 0.01)."},
    {3, "   PgUp/PgDn - Power.   Enter or Space - Strike."},
    {3, "   Backspace - Call the stroke off."},
    {3, "   Arrows - Cue tip on the ball: side, follow, draw."},
    {3, "   'v' - Next view.   Wheel, '+' '-' - Zoom."},
    {3, "   F11 - Fullscreen.  'g' - Aim guide on/off."},
    {3, "   'u' - Undo.  'r' - Replay.  'a' - Re-rack."},
    {5, "Games on the real table (the menu):"},
    {4, "     New Game - Clear the table in as few strokes as"},
    {3, "                you can; a foul costs a stroke."},
    {3, "     Practice - The cue ball and one ball."},
    {3, "     2-Player - Eight-ball for two players."},
    {5, "Ball in hand: drag the cue ball to a free place."},
};

// The translucent panel and its frame that both help screens stand on.
void drawOverlay(float left, float bottom, float right, float top) {
  // Two blended passes: darken what is behind, then lift it a little toward grey.
  glColor4f(0, 0, 0, 0.65f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glRectf(left, bottom, right, top);
  glColor4f(0.75f, 0.75f, 0.75f, 0.2f);
  glRectf(left, bottom, right, top);
  glDisable(GL_BLEND);
  drawBevelFrame(left, bottom, right, top, 1);
}

}  // namespace

int TableView::drawKeys() {
  const float right = viewWidth / 2 - 10;
  const float top = viewHeight / 2 - 10;
  drawOverlay(-right, -top, right, top);
  glColor3f(1, 1, 1);
  float y = top;
  for (const HelpLine& line : kKeysLines) {
    y -= line.step;
    drawText(-right + 0.5f, y, line.text);
  }
  return 0;
}

int TableView::drawHelp() {
  float hw = viewWidth / 2;
  float hh = viewHeight / 2;
  float right = hw - 10;
  float top = hh - 10;
  float left = -right;
  float bottom = -top;

  drawOverlay(left, bottom, right, top);
  glColor3f(1, 1, 1);
  drawHelpText(static_cast<int>(left), bottom, right, top);
  return 0;
}

int TableView::drawHelpText(int left, float, float, float top) {
  float x = left + 0.5f;
  float y = top;
  for (const HelpLine& line : kHelpLines) {
    y -= line.step;
    drawText(x, y, line.text);
  }
  return 0;
}
