// WindowProbe: asks the X server whether a window still exists. GLUT takes no notice
// when another program destroys one of its windows (`xdotool windowclose`, a crashing
// window manager): the window is gone and GLUT waits for its events for ever.
#pragma once

class WindowProbe {
 public:
  // A probe of no window: it always answers that the window exists.
  WindowProbe();

  // Probes the window of the current GLX context (GLUT's current window: call it right
  // after creating the window); without a current context, a probe of no window.
  // From then on X errors about that window that say it or its drawable is missing
  // (BadWindow, BadDrawable and extension errors such as GLX's) no longer reach the
  // handler before, whose default prints them and ends the program from inside the
  // failed call, where the exit handlers wait for ever on the OpenGL driver's lock.
  // Most are dropped: once the window is gone, GLUT's and OpenGL's requests on it fail
  // quietly until the program learns of it. A failed size query (XGetGeometry), after
  // which Mesa's software renderer would draw into a buffer of undefined size, ends the
  // program at once with status 1, standard streams flushed, no exit handlers run.
  // Other errors go to the handler before. The last 32 windows probed are covered.
  static WindowProbe ofCurrentContext();

  // 1 while the X server knows the window, 0 once it has been destroyed. One round
  // trip to the server; the answer comes in the reply, never through Xlib's error
  // handler.
  int exists() const;

 private:
  void* display = nullptr;    // Xlib's Display of the context; not owned
  unsigned long window = 0;   // the X window id
};
