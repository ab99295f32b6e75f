// The window registry, the GlutWindow object layer and the dispatch functions.
#include "shell/glut_window.h"

#include <GL/freeglut.h>

#include <cstdio>

#include "platform/window_identity.h"
#include "platform/window_probe.h"

GlutWindow* window_registry[kMaxWindows];
int window_count;

namespace {

GlutWindow* lookup(int id) {
  if (id <= 0 || id >= kMaxWindows) return nullptr;
  return window_registry[id];
}

GlutWindow* current() { return lookup(glutGetWindow()); }

}  // namespace

GlutWindow::GlutWindow(const char* title, int width, int height, unsigned displayMode,
                       unsigned callbackMask)
    : childCount(0),
      relative(0),
      width(static_cast<float>(width)),
      height(static_cast<float>(height)),
      x(0),
      y(0),
      pixelWidth(static_cast<float>(width)),
      pixelHeight(static_cast<float>(height)),
      pixelX(0),
      pixelY(0),
      topId(0),
      id(0),
      parentId(0),
      hidden(0),
      watching(0),
      vanished(0) {
  glutInitDisplayMode(displayMode);
  glutInitWindowSize(width, height);
  for (int& c : children) c = 0;
  id = glutCreateWindow(title);
  // While this window's context is current: the desktop learns whose window it is.
  WindowIdentity::markCurrentWindow();
  probe = std::make_unique<WindowProbe>(WindowProbe::ofCurrentContext());
  glutDisplayFunc(dispatch_display);
  glutReshapeFunc(dispatch_reshape);
  glutWindowStatusFunc(dispatch_window_status);
  register_callbacks(callbackMask, 1, 0, 1000);
  topId = id;
  if (window_count == 0) {
    for (GlutWindow*& w : window_registry) w = nullptr;
  }
  enterRegistry();
}

GlutWindow::GlutWindow(GlutWindow& parent, int, int, float width, float height, int relative,
                       unsigned callbackMask)
    : childCount(0),
      relative(relative),
      width(width),
      height(height),
      x(0),
      y(0),
      pixelWidth(width),
      pixelHeight(height),
      pixelX(0),
      pixelY(0),
      topId(parent.topId),
      id(0),
      parentId(parent.id),
      hidden(0),
      watching(0),
      vanished(0) {
  for (int& c : children) c = 0;
  applyRelativeSize();
  id = glutCreateSubWindow(parentId, static_cast<int>(pixelX), static_cast<int>(pixelY),
                           static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
  glutDisplayFunc(dispatch_display);
  glutReshapeFunc(dispatch_reshape);
  register_callbacks(callbackMask, 1, 0, 1000);
  enterRegistry();
  parent.addChild(id);
}

void GlutWindow::enterRegistry() {
  // An id past the registry would write outside it; such a window exists in GLUT but
  // its events are dropped.
  if (id > 0 && id < kMaxWindows) {
    window_registry[id] = this;
  } else {
    std::fprintf(stderr, "GlutWindow: GLUT window id %d is outside the registry (1 to %d); its events are ignored.\n",
                 id, kMaxWindows - 1);
    std::fflush(stderr);
  }
  ++window_count;
}

GlutWindow::~GlutWindow() {
  if (lookup(id) == this) window_registry[id] = nullptr;
  --window_count;
  // When the user closes the window GLUT shuts itself down before the exit handlers
  // run; the window is gone already and GLUT must not be called again.
  if (glutGet(GLUT_INIT_STATE)) glutDestroyWindow(id);
  // Presence timers still armed find no window under this id and do nothing.
}

int GlutWindow::display() { return 0; }
int GlutWindow::reshape(int, int) { return 0; }
int GlutWindow::keyboard(unsigned char, int, int) { return 0; }
int GlutWindow::special(int, int, int) { return 0; }
int GlutWindow::mouse(int, int, int, int) { return 0; }
int GlutWindow::entry(int) { return 0; }
int GlutWindow::motion(int, int) { return 0; }
int GlutWindow::menu(int) { return 0; }
int GlutWindow::idle() { return 0; }
int GlutWindow::timer(int) { return 0; }
int GlutWindow::destroyed() { return 0; }

int GlutWindow::register_callbacks(unsigned mask, int on, int value, int milliseconds) {
  int menuId = 0;
  if (mask & CB_KEYBOARD) glutKeyboardFunc(on ? dispatch_keyboard : nullptr);
  if (mask & CB_SPECIAL) glutSpecialFunc(on ? dispatch_special : nullptr);
  if (mask & CB_MOUSE) glutMouseFunc(on ? dispatch_mouse : nullptr);
  if (mask & CB_ENTRY) glutEntryFunc(on ? dispatch_entry : nullptr);
  if (mask & CB_MOTION) glutMotionFunc(on ? dispatch_motion : nullptr);
  if (mask & CB_MENU) {
    if (on) menuId = glutCreateMenu(dispatch_menu);
    else glutDestroyMenu(value);
  }
  if (mask & CB_IDLE) glutIdleFunc(on ? dispatch_idle : nullptr);
  // A GLUT timer cannot be cancelled: off arms one just as on does.
  if (mask & CB_TIMER) glutTimerFunc(static_cast<unsigned>(milliseconds), dispatch_timer, value);
  return menuId;
}

int GlutWindow::applyRelativeSize() {
  if (!relative || parentId == 0) return 0;
  GlutWindow* parent = lookup(parentId);
  if (!parent) return 0;
  if (width <= 1.0f) pixelWidth = width * parent->pixelWidth;
  if (height <= 1.0f) pixelHeight = height * parent->pixelHeight;
  return 0;
}

int GlutWindow::addChild(int childId) {
  if (childCount < 32) children[childCount++] = childId;
  return childCount;
}

int GlutWindow::windowStatus(int state) {
  hidden = state == GLUT_HIDDEN ? 1 : 0;
  if (hidden) checkPresence();
  return 0;
}

int GlutWindow::checkPresence() {
  if (!hidden || vanished || watching || !probe) return 0;
  if (probe->exists()) {
    watching = 1;
    glutTimerFunc(static_cast<unsigned>(kPresenceMilliseconds), dispatch_presence, id);
    return 0;
  }
  vanished = 1;
  destroyed();
  return 0;
}

void dispatch_display() {
  if (GlutWindow* w = current()) w->display();
}

void dispatch_reshape(int width, int height) {
  GlutWindow* w = current();
  if (!w) return;
  w->pixelWidth = static_cast<float>(width);
  w->pixelHeight = static_cast<float>(height);
  w->reshape(width, height);
  for (int i = 0; i < w->childCount; ++i) {
    GlutWindow* child = lookup(w->children[i]);
    if (!child) continue;
    child->applyRelativeSize();
    glutSetWindow(child->id);
    glutReshapeWindow(static_cast<int>(child->pixelWidth), static_cast<int>(child->pixelHeight));
    glutPositionWindow(static_cast<int>(child->pixelX), static_cast<int>(child->pixelY));
  }
}

void dispatch_keyboard(unsigned char key, int x, int y) {
  if (GlutWindow* w = current()) {
    // GLUT answers only inside a key or button callback, so it is read here.
    w->modifiers = glutGetModifiers();
    w->keyboard(key, x, y);
  }
}

void dispatch_special(int key, int x, int y) {
  if (GlutWindow* w = current()) {
    // GLUT answers only inside a key or button callback, so it is read here.
    w->modifiers = glutGetModifiers();
    w->special(key, x, y);
  }
}

void dispatch_mouse(int button, int state, int x, int y) {
  if (GlutWindow* w = current()) {
    // GLUT answers only inside a key or button callback, so it is read here.
    w->modifiers = glutGetModifiers();
    w->mouse(button, state, x, y);
  }
}

void dispatch_entry(int state) {
  if (GlutWindow* w = current()) w->entry(state);
}

void dispatch_motion(int x, int y) {
  if (GlutWindow* w = current()) w->motion(x, y);
}

void dispatch_menu(int value) {
  if (GlutWindow* w = current()) w->menu(value);
}

void dispatch_idle() {
  if (GlutWindow* w = current()) w->idle();
}

void dispatch_timer(int value) {
  if (GlutWindow* w = current()) w->timer(value);
}

void dispatch_window_status(int state) {
  if (GlutWindow* w = current()) w->windowStatus(state);
}

void dispatch_presence(int windowId) {
  GlutWindow* w = lookup(windowId);
  if (!w) return;
  w->watching = 0;
  w->checkPresence();
}
