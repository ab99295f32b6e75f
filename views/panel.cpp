// Panel base: the rectangle and do-nothing defaults.
#include "views/panel.h"

Panel::Panel(int x, int y, int width, int height) : vW(width), vH(height), vX(x), vY(y) {}

Panel::~Panel() = default;

int Panel::display() { return 0; }

int Panel::resize(int, int, int, int) { return 0; }

int Panel::project() { return 0; }
