// The window framework on real freeglut windows: registry, callbacks by mask, menus,
// timers, relative subwindows, the dispatchers, and windows destroyed by another program.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/glut_window.h"
#include "tests/support/gl_test.h"

namespace {

// Windows are built as Recorder objects, driven either by calling the dispatchers directly or by
// running real freeglut events, and checked through the handler calls they recorded and the state
// they hold. The tests share process-wide state: the registry, the window count and GLUT's current
// window. The dispatchers take no window argument, so a test selects one with glutSetWindow before
// calling them. The fixture restarts GLUT around each test, which keeps ids small enough to index
// the registry. Two parameterised suites cover windows destroyed through a second X connection and
// subwindows sized from their parent.
constexpr unsigned kRgbDoubleDepth = GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH;

// Records the handlers that were called.
class Recorder : public GlutWindow {
 public:
  using GlutWindow::GlutWindow;
  int reshape(int w, int h) override {
    events.push_back("reshape " + std::to_string(w) + "x" + std::to_string(h));
    return 0;
  }
  int keyboard(unsigned char key, int, int) override {
    events.push_back(std::string("key ") + static_cast<char>(key));
    return 0;
  }
  int timer(int value) override {
    events.push_back("timer " + std::to_string(value));
    return 0;
  }
  int destroyed() override {
    events.push_back("destroyed");
    return 0;
  }
  // Calls in arrival order, one string per call. Real GLUT events land here too, so tests that
  // pump events filter or clear the list before comparing it.
  std::vector<std::string> events;
};

// Each test starts GLUT afresh, with window ids from 1, and ends it after itself.
class Framework : public ::testing::Test {
 protected:
  void SetUp() override { zelbar_test::initGlut(); }
  // Locals of a test body are destroyed before this runs, so windows on the stack go while GLUT is
  // still up.
  void TearDown() override { zelbar_test::endGlut(); }
};

TEST_F(Framework, ConstructionRegistersAndDestructionUnregisters) {
  auto* a = new Recorder("a", 200, 100, kRgbDoubleDepth, CB_KEYBOARD);
  auto* b = new Recorder("b", 300, 150, kRgbDoubleDepth, 0);
  EXPECT_EQ(window_count, 2);
  EXPECT_EQ(window_registry[a->id], a);
  EXPECT_EQ(window_registry[b->id], b);
  // Ids start at 1, so slot 0 belongs to no window.
  EXPECT_EQ(window_registry[0], nullptr);
  EXPECT_EQ(a->topId, a->id);
  EXPECT_EQ(a->parentId, 0);
  EXPECT_EQ(a->pixelWidth, 200.0f);
  EXPECT_EQ(a->pixelHeight, 100.0f);
  // Copied because the object can't be read after the delete, while its registry slot still has to
  // be checked.
  int idA = a->id;
  delete a;
  EXPECT_EQ(window_registry[idA], nullptr);
  EXPECT_EQ(window_registry[b->id], b);
  EXPECT_EQ(window_count, 1);
  delete b;
  EXPECT_EQ(window_count, 0);
}

TEST_F(Framework, FirstWindowClearsTheWholeRegistry) {
  // An invalid address that is only stored and compared, never followed; it stands for an entry
  // left over from earlier windows.
  static GlutWindow* stale = reinterpret_cast<GlutWindow*>(0x1);
  window_registry[17] = stale;
  window_registry[31] = stale;
  // The clearing depends on the count being zero when a window is constructed, so this
  // precondition is checked first.
  ASSERT_EQ(window_count, 0);
  Recorder w("w", 100, 100, kRgbDoubleDepth, 0);
  for (int i = 0; i < kMaxWindows; ++i) {
    if (i == w.id) EXPECT_EQ(window_registry[i], &w);
    else EXPECT_EQ(window_registry[i], nullptr) << "entry " << i;
  }
}

TEST_F(Framework, MenuBitCreatesAMenuAndDestroysTheOneNamed) {
  Recorder w("w", 100, 100, kRgbDoubleDepth, 0);
  // The second argument switches on or off. The third depends on the bit: for a menu being
  // switched off it is the id to destroy, for a timer the value handed to the handler. The last is
  // the timer's delay in milliseconds.
  int menu = w.register_callbacks(CB_MENU, 1, 0, 1000);
  EXPECT_GT(menu, 0);
  EXPECT_EQ(glutGetMenu(), menu);
  int other = w.register_callbacks(CB_MENU | CB_KEYBOARD, 1, 0, 1000);
  EXPECT_NE(other, menu);
  // Without the menu bit there is no id to return, so the result is 0, as it is when a menu is
  // destroyed.
  EXPECT_EQ(w.register_callbacks(CB_KEYBOARD, 1, 0, 1000), 0);
  EXPECT_EQ(w.register_callbacks(CB_MENU, 0, other, 1000), 0);
  EXPECT_EQ(glutGetMenu(), 0);  // the destroyed menu was the current one
  glutSetMenu(menu);
  EXPECT_EQ(glutGetMenu(), menu);  // the first is still there
}

TEST_F(Framework, TimerBitArmsATimerWhetherOnOrOff) {
  Recorder w("w", 100, 100, kRgbDoubleDepth, 0);
  w.register_callbacks(CB_TIMER, 1, 7, 1);
  w.register_callbacks(CB_TIMER, 0, 8, 1);
  // Sleeps at most 100 times 5 ms, so a timer that never fires fails the comparison below instead
  // of hanging the test.
  for (int i = 0; i < 100 && w.events.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    glutMainLoopEvent();
  }
  std::vector<std::string> timers;
  // Pumping events can also deliver a reshape, which is not of interest here.
  for (auto& e : w.events)
    if (e.rfind("timer", 0) == 0) timers.push_back(e);
  EXPECT_EQ(timers, (std::vector<std::string>{"timer 7", "timer 8"}));
}

TEST_F(Framework, DispatchReachesTheCurrentWindowsHandler) {
  Recorder a("a", 100, 100, kRgbDoubleDepth, CB_KEYBOARD);
  Recorder b("b", 100, 100, kRgbDoubleDepth, CB_KEYBOARD);
  glutSetWindow(a.id);
  dispatch_keyboard('x', 1, 2);
  glutSetWindow(b.id);
  dispatch_keyboard('y', 1, 2);
  EXPECT_EQ(a.events, std::vector<std::string>{"key x"});
  EXPECT_EQ(b.events, std::vector<std::string>{"key y"});
}

TEST_F(Framework, EventsForAWindowWithoutAnObjectAreDropped) {
  Recorder w("w", 100, 100, kRgbDoubleDepth, 0);
  // Created straight through GLUT, so no registry entry is made for its id.
  int bare = glutCreateWindow("no object");
  glutSetWindow(bare);
  dispatch_display();
  dispatch_reshape(10, 10);
  dispatch_keyboard('k', 0, 0);
  dispatch_special(1, 0, 0);
  dispatch_mouse(0, 0, 0, 0);
  dispatch_entry(0);
  dispatch_motion(0, 0);
  dispatch_menu(1);
  dispatch_idle();
  dispatch_timer(1);
  dispatch_window_status(GLUT_HIDDEN);
  // The one registered window would show any event passed on to the wrong object.
  EXPECT_TRUE(w.events.empty());
  glutDestroyWindow(bare);
}

TEST_F(Framework, AWindowIdBeyondTheRegistryIsRefusedWithAMessage) {
  Recorder first("first", 50, 50, kRgbDoubleDepth, 0);
  std::vector<int> fillers;
  // Ids go up with each window, so once a filler has reached the last registry index the next
  // window falls outside the table.
  do {
    fillers.push_back(glutCreateWindow("filler"));
  } while (fillers.back() < kMaxWindows - 1);
  // A snapshot of the whole table, so that a write to any slot by the refused window is noticed.
  std::vector<GlutWindow*> saved(window_registry, window_registry + kMaxWindows);
  testing::internal::CaptureStderr();
  auto* late = new Recorder("late", 50, 50, kRgbDoubleDepth, CB_KEYBOARD);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_GE(late->id, kMaxWindows);
  EXPECT_NE(err.find("outside the registry"), std::string::npos) << err;
  EXPECT_EQ(std::vector<GlutWindow*>(window_registry, window_registry + kMaxWindows), saved);
  glutSetWindow(late->id);
  dispatch_keyboard('k', 0, 0);  // dropped, not a wild read
  EXPECT_TRUE(late->events.empty());
  delete late;
  EXPECT_EQ(window_registry[first.id], &first);
  // Leave no window behind without a display callback: freeglut ends the process
  // when it meets one while handling events.
  for (int id : fillers) glutDestroyWindow(id);
}

TEST_F(Framework, AddChildRecordsAtMost32) {
  Recorder w("w", 100, 100, kRgbDoubleDepth, 0);
  // The result is the number of children after the call. Ids 101 to 132 fill slots 0 to 31; the
  // 33rd call stores nothing and returns 32 again.
  for (int i = 1; i <= 32; ++i) EXPECT_EQ(w.addChild(100 + i), i);
  EXPECT_EQ(w.addChild(999), 32);
  EXPECT_EQ(w.children[31], 132);
  EXPECT_EQ(w.childCount, 32);
}

// What another program does to a shown window, through its own X connection.
struct OutsideCase {
  const char* name;
  bool unmapFirst;  // unmapped (as when iconified) before anything else
  bool destroy;     // then destroyed
};

std::ostream& operator<<(std::ostream& out, const OutsideCase& c) { return out << c.name; }

class FromOutside : public Framework, public ::testing::WithParamInterface<OutsideCase> {
 protected:
  // Handles GLUT's events and timers until done() holds or the seconds have passed.
  static void pumpUntil(const std::function<bool()>& done, double seconds) {
    // A steady clock, so a change of the system time can't stretch or cut the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      glutMainLoopEvent();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

// A window destroyed while shown is reported as soon as GLUT sees it unmapped; one
// destroyed while unmapped (GLUT hears nothing more then) at the next presence check;
// one only unmapped is not reported. Each is reported once at most.
TEST_P(FromOutside, ADestroyedWindowIsReportedOnceAndOnlyThen) {
  const OutsideCase c = GetParam();
  Recorder w("w", 100, 100, kRgbDoubleDepth, 0);
  // Constructing the window left its context current, so this gives the X id that the other
  // connection needs.
  Window xWindow = glXGetCurrentDrawable();
  ASSERT_NE(xWindow, 0u);
  // The condition never holds, so events are handled for the full 0.2 seconds.
  pumpUntil([] { return false; }, 0.2);  // mapped and shown
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  if (c.unmapFirst) {
    XUnmapWindow(other, xWindow);
    // Waits until the server has carried out the request; otherwise it could still sit in this
    // connection's buffer while GLUT is pumped.
    XSync(other, False);
    pumpUntil([&] { return w.hidden != 0; }, 5);
    ASSERT_EQ(w.hidden, 1);
  }
  if (c.destroy) {
    // The X server unmaps a mapped window before destroying it, which is the unmapping GLUT sees
    // in the case without unmapFirst.
    XDestroyWindow(other, xWindow);
    XSync(other, False);
  }
  auto reported = [&] { return std::count(w.events.begin(), w.events.end(), "destroyed"); };
  if (c.destroy) pumpUntil([&] { return reported() > 0; }, 5);
  // Long enough for several more presence checks.
  pumpUntil([] { return false; }, 3.0 * GlutWindow::kPresenceMilliseconds / 1000);
  EXPECT_EQ(reported(), c.destroy ? 1 : 0);
  EXPECT_EQ(w.vanished, c.destroy ? 1 : 0);
  XCloseDisplay(other);
}

INSTANTIATE_TEST_SUITE_P(Cases, FromOutside,
                         ::testing::Values(OutsideCase{"DestroyedWhileShown", false, true},
                                           OutsideCase{"DestroyedWhileUnmapped", true, true},
                                           OutsideCase{"OnlyUnmapped", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RelativeCase {
  // With `relative` set, 0.5 and 1.0 act as fractions of the parent's width: 0.5 gives 300 under
  // 600 and 400 under 800. A width of 200 stays 200 pixels even then.
  float width;
  int relative;
  float pixelsUnder600;
  float pixelsUnder800;
};

void PrintTo(const RelativeCase& c, std::ostream* os) {
  *os << "width " << c.width << (c.relative ? " relative" : " fixed");
}

class RelativeSize : public Framework, public ::testing::WithParamInterface<RelativeCase> {};

TEST_P(RelativeSize, FollowsTheParentWhenAFractionAndResizesThroughDispatch) {
  const RelativeCase c = GetParam();
  Recorder parent("parent", 600, 400, kRgbDoubleDepth, 0);
  Recorder child(parent, 13, 17, c.width, c.relative ? 0.5f : 100.0f, c.relative, 0);
  EXPECT_EQ(parent.childCount, 1);
  EXPECT_EQ(parent.children[0], child.id);
  EXPECT_EQ(child.parentId, parent.id);
  EXPECT_EQ(child.topId, parent.id);
  EXPECT_EQ(child.pixelWidth, c.pixelsUnder600);
  EXPECT_EQ(child.pixelX, 0.0f);
  zelbar_test::pumpEvents();  // GLUT's own first reshape of the parent comes first
  parent.events.clear();

  glutSetWindow(parent.id);
  // Called directly, without resizing the parent's real window; the child's new width comes from
  // the 800 passed here.
  dispatch_reshape(800, 300);
  EXPECT_EQ(parent.pixelWidth, 800.0f);
  EXPECT_EQ(parent.pixelHeight, 300.0f);
  EXPECT_EQ(parent.events, std::vector<std::string>{"reshape 800x300"});
  EXPECT_EQ(child.pixelWidth, c.pixelsUnder800);
  EXPECT_EQ(glutGetWindow(), child.id);  // left at the last child
  // Lets the child's resize reach its X window, so that GLUT reports the new width below.
  zelbar_test::pumpEvents();
  glutSetWindow(child.id);
  EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), static_cast<int>(c.pixelsUnder800));
}

INSTANTIATE_TEST_SUITE_P(Widths, RelativeSize,
                         ::testing::Values(RelativeCase{0.5f, 1, 300, 400},
                                           RelativeCase{1.0f, 1, 600, 800},
                                           RelativeCase{200, 1, 200, 200},
                                           RelativeCase{250, 0, 250, 250}),
                         [](const ::testing::TestParamInfo<RelativeCase>& info) {
                           // Test names can't contain a dot, so the width is scaled by ten: 0.5
                           // becomes relative_5 and 250 becomes fixed_2500.
                           const RelativeCase& c = info.param;
                           return std::string(c.relative ? "relative_" : "fixed_") +
                                  std::to_string(static_cast<int>(c.width * 10));
                         });

}  // namespace
