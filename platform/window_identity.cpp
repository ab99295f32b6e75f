// The window's class, owner and icon, set through Xlib on GLUT's own connection.
#include "platform/window_identity.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

// kIcon48, kIcon128 and kIcon256: the bytes of data/icons/zelbar-N.png, written into
// the build folder at configure time, so the window shows the very pictures installed
// in the icon theme and needs no file at run time.
#include "window_icons.inc"

struct BuiltInIcon {
  const unsigned char* png;
  unsigned long size;
};

// Appends width, height and the pixels of one PNG; false when it does not decode.
bool appendIcon(const BuiltInIcon& icon, std::vector<unsigned long>& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, icon.png, icon.size)) return false;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out.push_back(image.width);
  out.push_back(image.height);
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    out.push_back((static_cast<unsigned long>(rgba[i + 3]) << 24) | (static_cast<unsigned long>(rgba[i]) << 16) |
                  (static_cast<unsigned long>(rgba[i + 1]) << 8) | rgba[i + 2]);
  }
  return true;
}

}  // namespace

std::vector<unsigned long> WindowIdentity::iconCardinals() {
  const BuiltInIcon icons[] = {{kIcon48, sizeof kIcon48}, {kIcon128, sizeof kIcon128}, {kIcon256, sizeof kIcon256}};
  std::vector<unsigned long> cardinals;
  for (const BuiltInIcon& icon : icons) {
    if (!appendIcon(icon, cardinals)) return {};
  }
  return cardinals;
}

int WindowIdentity::markCurrentWindow() {
  Display* display = glXGetCurrentDisplay();
  Window window = glXGetCurrentDrawable();
  if (!display || !window) return 0;
  std::vector<unsigned long> icon = iconCardinals();
  if (icon.empty()) return 0;

  // Both parts "zelbar": desktops match either against the entry's StartupWMClass.
  char name[] = "zelbar";
  XClassHint hint;
  hint.res_name = name;
  hint.res_class = name;
  XSetClassHint(display, window, &hint);

  // _NET_WM_PID means something only beside the machine the process runs on.
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
    XTextProperty machine;
    char* hosts[] = {host};
    if (XStringListToTextProperty(hosts, 1, &machine)) {
      XSetWMClientMachine(display, window, &machine);
      XFree(machine.value);
    }
  }
  // Format 32 properties are handed to Xlib as longs, whatever their width.
  unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(icon.data()), static_cast<int>(icon.size()));
  XFlush(display);
  return 1;
}
