// WindowIdentity: what a desktop needs to know the game's window as Zelbar's. GLUT sets
// none of it, so the window would get a generic icon and match no desktop entry: the
// class ("zelbar" for both name and class, the StartupWMClass of zelbar.desktop), the
// process id with the machine's name, and the icon in the sizes installed in the
// hicolor theme (data/icons/zelbar-48.png, -128, -256, built into the program).
#pragma once

#include <vector>

class WindowIdentity {
 public:
  // Sets WM_CLASS, WM_CLIENT_MACHINE, _NET_WM_PID and _NET_WM_ICON on the X window of
  // the current GLX context, on that context's own display connection, and flushes.
  // Call it right after GLUT created the top-level window (its context is current
  // then). Returns 1 when the window was marked, 0 when no GLX window is current or
  // the built-in icons did not decode (nothing is set then). Prints nothing.
  static int markCurrentWindow();

  // The icons as _NET_WM_ICON holds them: for each size, width and height, then
  // width * height pixels as 0xAARRGGBB (not premultiplied), the top row first.
  // Empty when a built-in icon does not decode.
  static std::vector<unsigned long> iconCardinals();
};
