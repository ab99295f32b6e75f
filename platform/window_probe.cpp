// The probe asks through XCB on the connection Xlib and GLUT share: an XCB request
// whose reply is fetched with an error pointer hands its error back to the caller,
// where an Xlib request would hand it to the process-wide error handler.
#include "platform/window_probe.h"

#include <GL/glx.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Xlib's error handler is one function for the process and receives no user pointer,
// so what it needs lives here for the process's whole life: the handler that was in
// force before ours and the windows probed, the latest overwriting the oldest. Plain
// data, since errors still arrive while the exit handlers run.
constexpr int kCovered = 32;
XErrorHandler previousHandler = nullptr;
unsigned long coveredWindows[kCovered];
int coveredNext = 0;

bool saysMissing(const XErrorEvent& error) {
  return error.error_code == BadWindow || error.error_code == BadDrawable ||
         error.error_code >= FirstExtensionError;
}

// Mesa's software renderer asks for its window's size with XGetGeometry and, when that
// fails, goes on with whatever its stack held: a drawing buffer of gigabytes, cleared
// for many seconds, or no memory at all. The program can't go on drawing, and the
// exit handlers can't run either: they call into the renderer, whose lock the failed
// call may hold. So it ends here, with status 1 as on Quit, its streams flushed.
[[noreturn]] void endAtOnce() {
  std::fflush(nullptr);
  _exit(1);
}

int dropErrorsAboutProbedWindows(Display* display, XErrorEvent* error) {
  if (error->resourceid != 0 && saysMissing(*error)) {
    for (unsigned long window : coveredWindows) {
      if (error->resourceid != window) continue;
      if (error->request_code == X_GetGeometry) endAtOnce();
      return 0;
    }
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

void cover(unsigned long window) {
  coveredWindows[coveredNext] = window;
  coveredNext = (coveredNext + 1) % kCovered;
  XErrorHandler before = XSetErrorHandler(dropErrorsAboutProbedWindows);
  if (before != dropErrorsAboutProbedWindows) previousHandler = before;
}

}  // namespace

WindowProbe::WindowProbe() = default;

WindowProbe WindowProbe::ofCurrentContext() {
  WindowProbe probe;
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = display ? glXGetCurrentDrawable() : 0;
  if (!drawable) return probe;
  probe.display = display;
  probe.window = drawable;
  cover(drawable);
  return probe;
}

int WindowProbe::exists() const {
  if (!display) return 1;
  xcb_connection_t* connection = XGetXCBConnection(static_cast<Display*>(display));
  xcb_get_window_attributes_cookie_t cookie =
      xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window));
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(connection, cookie, &error);
  // Only the server's word that the window is unknown counts as gone; a connection
  // that broke is Xlib's to report.
  bool gone = error && error->error_code == XCB_WINDOW;
  std::free(reply);
  std::free(error);
  return gone ? 0 : 1;
}
