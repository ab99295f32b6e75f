// GlutWindow: an object layer over GLUT's plain-function callbacks. Every GLUT window
// is a GlutWindow (or derived) object found through a registry indexed by GLUT window
// id; ten dispatch functions, handed to GLUT, call the current window's virtual
// handler. Display and reshape are always registered; the other callbacks by mask.
// A top-level window also follows its window status, to notice when another program
// destroys it (GLUT itself takes no notice and would wait for its events for ever).
#pragma once

#include <memory>

// Callback mask bits for the constructors and register_callbacks.
enum : unsigned {
  CB_KEYBOARD = 0x01,
  CB_SPECIAL = 0x02,
  CB_MOUSE = 0x04,
  CB_ENTRY = 0x08,
  CB_MOTION = 0x10,
  CB_MENU = 0x20,
  CB_IDLE = 0x40,
  CB_TIMER = 0x80,
};

class GlutWindow;
class WindowProbe;

// Windows by GLUT id (GLUT numbers from 1, so ids 1..31 fit; entry 0 stays null).
constexpr int kMaxWindows = 32;
extern GlutWindow* window_registry[kMaxWindows];
// Windows constructed and not yet destroyed.
extern int window_count;

class GlutWindow {
 public:
  // Creates and registers a top-level GLUT window of width by height pixels; it becomes
  // GLUT's current window with its OpenGL context current.
  GlutWindow(const char* title, int width, int height, unsigned displayMode, unsigned callbackMask);
  // Creates and registers a subwindow at the parent's origin. Sizes of 1 or less are
  // fractions of the parent's pixel size when relative is set, else pixels. The two
  // ints stand where GLUT takes a position and are not used.
  GlutWindow(GlutWindow& parent, int unusedX, int unusedY, float width, float height, int relative,
             unsigned callbackMask);
  // Leaves the registry and destroys the GLUT window (not its menus, not the parent's record of it).
  virtual ~GlutWindow();

  GlutWindow(const GlutWindow&) = delete;
  GlutWindow& operator=(const GlutWindow&) = delete;

  // Event handlers; the defaults do nothing and return 0, and the dispatchers ignore results.
  virtual int display();
  virtual int reshape(int width, int height);
  virtual int keyboard(unsigned char key, int x, int y);
  virtual int special(int key, int x, int y);
  virtual int mouse(int button, int state, int x, int y);
  virtual int entry(int state);
  virtual int motion(int x, int y);
  virtual int menu(int value);
  virtual int idle();
  virtual int timer(int value);
  // Called once when another program has destroyed the top-level window, from GLUT's
  // event handling or the presence timer; the default does nothing. X errors about the
  // gone window are dropped (see WindowProbe), so the handler may end the program.
  virtual int destroyed();

  // Turns the masked callbacks on or off for GLUT's current window (idle and timer are
  // global in GLUT). Returns the new menu's id when CB_MENU is turned on, else 0. Off
  // with CB_MENU destroys the menu whose id is `value`; CB_TIMER arms a timer of
  // `milliseconds` either way, since a GLUT timer cannot be cancelled.
  int register_callbacks(unsigned mask, int on, int value, int milliseconds);
  // Recomputes the pixel size from fractions of the parent's pixel size. Returns 0.
  int applyRelativeSize();
  // Records a subwindow id (up to 32). Returns the child count after the call.
  int addChild(int childId);
  // GLUT's window status for this window: when hidden (destroyed windows are unmapped
  // first), checks at once that it still exists and then every kPresenceMilliseconds
  // while it stays hidden. Returns 0.
  int windowStatus(int state);
  // Asks the X server whether a hidden top-level window still exists; calls destroyed
  // when not, else arms the presence timer (one at a time). Returns 0.
  int checkPresence();

  int children[32];    // GLUT ids of subwindows, in creation order
  int childCount;      // valid entries of children, 0..32
  int relative;        // sizes of 1 or less are fractions of the parent's
  float width, height; // requested size: pixels, or fractions when relative
  float x, y;          // requested position; always 0
  float pixelWidth, pixelHeight;  // current size in pixels
  float pixelX, pixelY;           // position in the parent, pixels; always 0
  int topId;           // GLUT id of the top-level window of this tree
  int id;              // this window's GLUT id
  int parentId;        // parent's GLUT id; 0 for a top-level window
  int hidden;          // the last window status was GLUT_HIDDEN
  int watching;        // a presence timer is armed
  int vanished;        // another program destroyed the window; destroyed was called
  int modifiers = 0;   // GLUT's Shift, Ctrl and Alt bits at the last key or button

  // How often a hidden window is asked after (a window can be destroyed while hidden,
  // and then no further status comes).
  static constexpr int kPresenceMilliseconds = 500;

 private:
  void enterRegistry();

  std::unique_ptr<WindowProbe> probe;  // owned; a top-level window's X window, else null
};

// The functions GLUT calls; each finds the current window's object and calls its handler.
// An event for a window without an object is dropped.
void dispatch_display();
void dispatch_reshape(int width, int height);
void dispatch_keyboard(unsigned char key, int x, int y);
void dispatch_special(int key, int x, int y);
void dispatch_mouse(int button, int state, int x, int y);
void dispatch_entry(int state);
void dispatch_motion(int x, int y);
void dispatch_menu(int value);
void dispatch_idle();
void dispatch_timer(int value);
// GLUT's window status callback of top-level windows: the current window's windowStatus.
void dispatch_window_status(int state);
// The presence timer: checkPresence of the window whose GLUT id is the timer's value.
void dispatch_presence(int windowId);
