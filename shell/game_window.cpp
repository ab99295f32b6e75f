// The game window: panels, input, the menu, the shot loop and its statistics.
#include "shell/game_window.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/console.h"
#include "game/sound_player.h"
#include "game/table_measures.h"
#include "shell/real_table_controller.h"
#include "views/status_bar.h"
#include "views/table_view.h"

GameWindow* game_window = nullptr;

namespace {

constexpr int kStatusHeight = table_measures::kStatusBarHeight;

enum MenuCode {
  kNewGame = 0,
  kPractice = 1,
  kTwoPlayer = 2,
  kHelp = 3,
  kAbout = 4,
  kWireframe = 5,
  kTexMap = 6,
  kQuit = 9,
};

}  // namespace

GameWindow::GameWindow(const char* title, int width, int height, unsigned displayMode,
                       unsigned callbackMask)
    : GlutWindow(title, width, height, displayMode, callbackMask),
      panels{nullptr, nullptr},
      busy(0),
      lastX(0),
      lastY(0),
      mouseDown(0),
      stickMode(0),
      hitMode(0),
      totalSeconds(0),
      frames(0),
      startTime(0),
      endTime(0),
      loading(0),
      heldIdle(-1),
      realShot(0),
      real(nullptr) {
  panels[0] = new TableView(0, 0, width, height - kStatusHeight);
  panels[1] = new StatusBar(0, height - kStatusHeight, width);
  statusBar()->setMessage("Welcome .. ", 1);
  tableView()->attachStatusBar(statusBar());
  real = new RealTableController(tableView(), statusBar(), UserFile::locate(UserFile::DATA, "best-score"));
  // F1 and the arrow keys of the real table: keys GLUT sends apart from characters.
  register_callbacks(CB_SPECIAL, 1, 0, 1000);
  glClearColor(0, 0, 0, 1);
  // On by default in a multisampled window; only the real table's look turns it on,
  // for its own drawing, so everything else keeps its pixels.
  glDisable(GL_MULTISAMPLE);
}

GameWindow::~GameWindow() {
  delete real;
  delete panels[0];
  delete panels[1];
}

TableView* GameWindow::tableView() const { return static_cast<TableView*>(panels[0]); }

StatusBar* GameWindow::statusBar() const { return static_cast<StatusBar*>(panels[1]); }

RealTableController* GameWindow::realTable() const { return real; }

int GameWindow::display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  for (Panel* panel : panels) panel->display();
  glDisable(GL_SCISSOR_TEST);
  glutSwapBuffers();
  // A diagnostic for tests and bug reports: ZELBAR_GL_CHECK=1 reports OpenGL errors.
  static const bool checkGl = std::getenv("ZELBAR_GL_CHECK") != nullptr;
  if (checkGl) {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
      std::fprintf(stderr, "GL error 0x%04x after drawing\n", e);
      std::fflush(stderr);
    }
  }
  return 0;
}

int GameWindow::reshape(int width, int height) {
  panels[0]->resize(-1, -1, width, height - kStatusHeight);
  panels[1]->resize(-1, height - kStatusHeight, width, height);
  return 0;
}

int GameWindow::keyboard(unsigned char key, int, int) {
  if (real->active() && answer(real->keyboard(key, modifiers))) return 0;
  switch (key) {
    case 27:
    case 'q':
      menu(kQuit);
      break;
    case ' ':
      stickMode = !stickMode;
      hitMode = 0;
      tableView()->showStick(stickMode);
      tableView()->showIntro(0);
      tableView()->showHelp(0);
      display();
      break;
    case '1': {
      hitMode = !hitMode;
      stickMode = 1;
      tableView()->showStick(1);
      tableView()->showIntro(0);
      tableView()->showHelp(0);
      setStatus("Ready to hit:");
      display();
      break;
    }
    case 'a':
      menu(kPractice);
      break;
    case 'g':
      settings.aimGuide = real->setGuide(!settings.aimGuide);
      saveSettings();
      setStatus(settings.aimGuide ? "Aim guide on" : "Aim guide off");
      display();
      break;
    case 'm':
      settings.mute = !settings.mute;
      if (sound_player) sound_player->muted = settings.mute;
      saveSettings();
      setStatus(settings.mute ? "Sound off" : "Sound on");
      display();
      break;
    case 'h':
      menu(kHelp);
      break;
    case 'i':
      menu(kAbout);
      break;
    case 'w':
      menu(kWireframe);
      break;
    case 't':
      menu(kTexMap);
      break;
    case 'x':
      // Only with the balls at rest: a shot in progress plays on.
      if (!realShot) {
        useRealTable(!real->active(), 1);
        saveSettings();
      }
      break;
    default:
      break;
  }
  return 0;
}

int GameWindow::createMenu() {
  // The real table's own menu, attached while that table is in play: its games, the
  // opponent and the race for the two-player games, and the entries both tables share.
  const int opponents = register_callbacks(CB_MENU, 1, 0, 1000);
  glutAddMenuEntry("Person", RealTableController::kPerson);
  glutAddMenuEntry("Computer: easy", RealTableController::kEasy);
  glutAddMenuEntry("Computer: medium", RealTableController::kMedium);
  glutAddMenuEntry("Computer: hard", RealTableController::kHard);
  const int races = register_callbacks(CB_MENU, 1, 0, 1000);
  for (int n : {1, 3, 5, 7, 9}) {
    glutAddMenuEntry(("Race to " + std::to_string(n)).c_str(), RealTableController::kRaceTo + n);
  }
  realMenu = register_callbacks(CB_MENU, 1, 0, 1000);
  glutAddMenuEntry("Eight-ball", RealTableController::kEightBall);
  glutAddMenuEntry("Nine-ball", RealTableController::kNineBall);
  glutAddSubMenu("Opponent", opponents);
  glutAddSubMenu("Race length", races);
  glutAddMenuEntry("Clear the table (one player)", RealTableController::kOnePlayer);
  glutAddMenuEntry("Practice", RealTableController::kPractice);
  glutAddMenuEntry("Free play", RealTableController::kFreePlay);
  glutAddMenuEntry("Help", kHelp);
  glutAddMenuEntry("About", kAbout);
  glutAddMenuEntry("Wireframe", kWireframe);
  glutAddMenuEntry("TexMap", kTexMap);
  glutAddMenuEntry("Quit", kQuit);
  classicMenu = register_callbacks(CB_MENU, 1, 0, 1000);
  glutAddMenuEntry("New Game", kNewGame);
  glutAddMenuEntry("Practice", kPractice);
  glutAddMenuEntry("2-Player", kTwoPlayer);
  glutAddMenuEntry("Help", kHelp);
  glutAddMenuEntry("About", kAbout);
  glutAddMenuEntry("Wireframe", kWireframe);
  glutAddMenuEntry("TexMap", kTexMap);
  glutAddMenuEntry("Quit", kQuit);
  attachMenu();
  return 0;
}

void GameWindow::attachMenu() {
  const int menu = real->active() ? realMenu : classicMenu;
  if (menu == 0) return;  // no menus before the start-up loader makes them
  glutSetMenu(menu);
  glutAttachMenu(GLUT_RIGHT_BUTTON);
}

int GameWindow::menu(int value) {
  if (value >= RealTableController::kMenuFirst) {
    if (answer(real->menu(value))) display();
    // The opponent and the race's length are kept for the next game.
    if (value >= RealTableController::kPerson) saveSettings();
    return 0;
  }
  switch (value) {
    case kNewGame:
    case kPractice:
    case kTwoPlayer:
      busy = 1;
      // On the real table each entry starts its own game; the classic one re-racks.
      if (real->active()) {
        real->start(value == kNewGame ? Match::ONE_PLAYER : value == kPractice ? Match::PRACTICE : Match::EIGHT_BALL);
      } else {
        tableView()->newRack();
      }
      display();
      break;
    case kHelp:
      tableView()->showHelp(-1);
      display();
      break;
    case kAbout:
      tableView()->showIntro(-1);
      display();
      break;
    case kWireframe:
      tableView()->setWireframe(-1);
      display();
      break;
    case kTexMap:
      tableView()->setTextured(-1);
      display();
      break;
    case kQuit:
      // The window's size and place are kept for the next game.
      saveSettings();
      std::exit(1);
    default:
      break;
  }
  if (busy) runShot();
  // A real-table shot still needs the idle callback for its frames.
  else if (!realShot) requestIdle(0);
  return 0;
}

int GameWindow::special(int key, int, int) {
  if (key == GLUT_KEY_F1) {
    tableView()->showKeys(-1);
    display();
    return 0;
  }
  if (key == GLUT_KEY_F11 && real->active()) {
    glutFullScreenToggle();
    return 0;
  }
  answer(real->special(key, modifiers));
  return 0;
}

int GameWindow::useRealTable(int on, int announce) {
  real->setActive(on != 0, announce != 0);
  attachMenu();
  if (!announce) return 0;
  tableView()->showIntro(0);
  tableView()->showHelp(0);
  setStatus(on ? "Real table" : "Classic table");
  display();
  return 0;
}

int GameWindow::destroyed() { return menu(kQuit); }

int GameWindow::mouse(int button, int state, int x, int y) {
  if (real->active()) {
    answer(real->mouse(button, state, x, y, modifiers, glutGet(GLUT_WINDOW_HEIGHT)));
    return 0;
  }
  if (button != GLUT_LEFT_BUTTON) return 0;
  if (state == GLUT_DOWN) {
    mouseDown = 1;
    lastX = x;
    lastY = y;
  } else {
    mouseDown = 0;
  }
  return 0;
}

int GameWindow::motion(int x, int y) {
  if (real->active()) {
    answer(real->motion(x, y, glutGet(GLUT_WINDOW_HEIGHT)));
    return 0;
  }
  if (!mouseDown) return 0;
  if (hitMode) {
    if (y != lastY && tableView()->pushStick(lastY - y)) {
      hitMode = 0;
      stickMode = 0;
      mouseDown = 0;
      busy = 1;
      runShot();
    }
    if (x != lastX) tableView()->turnStick(x - lastX);
  } else {
    if (y != lastY) tableView()->tiltBy(lastY - y);
    if (x != lastX) tableView()->turnBy(x - lastX);
  }
  lastX = x;
  lastY = y;
  glutPostRedisplay();
  return 0;
}

int GameWindow::answer(int handled) {
  if (handled == RealTableController::NOT_MINE) return 0;
  if (handled == RealTableController::SHOT) {
    busy = 1;
    runShot();
  } else {
    glutPostRedisplay();
    if (!busy && !realShot) watchComputer();
  }
  return 1;
}

int GameWindow::runShot() {
  busy = 1;
  requestIdle(1);
  startTime = timeGetTime();
  if (real->active()) {
    realShot = 1;
    showRealFrame();
    return 0;
  }
  int over = 0;
  do {
    over = tableView()->step();
    display();
    ++frames;
    busy = 0;
  } while (!over);
  return 0;
}

void GameWindow::showRealFrame() {
  // The shot's time comes from the clock, not from the frames drawn, so the balls go
  // where the simulator sent them whatever the frame rate.
  const std::uint32_t since = timeGetTime() - startTime;
  const int over = real->showShotAt(since / 1000.0);
  display();
  ++frames;
  busy = 0;
  if (over) realShot = 0;
}

int GameWindow::idle() {
  if (realShot) {
    showRealFrame();
    return 0;
  }
  if (busy) return 0;
  if (computerWaits) {
    // The computer's turn: the window keeps drawing while it thinks and aims.
    const int handled = real->tick();
    if (handled == RealTableController::NOT_MINE) {
      computerWaits = 0;
      register_callbacks(CB_IDLE, 0, 0, 1000);
      glutPostRedisplay();
    } else {
      // A stroke's shot loop takes the idle slot; its statistics come before the
      // computer's next turn.
      if (handled == RealTableController::SHOT) computerWaits = 0;
      answer(handled);
    }
    return 0;
  }
  register_callbacks(CB_IDLE, 0, 0, 1000);
  endTime = timeGetTime();
  // Unsigned 32-bit difference: right across a wrap of the clock.
  std::uint32_t span = endTime - startTime;
  totalSeconds += span / 1000.0;
  // With nobody reading any more (a closed pipe) the line is dropped; play goes on.
  writeConsoleLine(stdout, statisticsLine(frames, totalSeconds).c_str());
  watchComputer();
  return 0;
}

void GameWindow::watchComputer() {
  if (computerWaits || !real->computerTurn()) return;
  computerWaits = 1;
  requestIdle(1);
}

std::string GameWindow::statisticsLine(int frames, double totalSeconds) {
  float rate = static_cast<float>(frames / totalSeconds);
  char line[96];
  std::snprintf(line, sizeof line, "F: %d T: %g fps: %g\n", frames, totalSeconds, static_cast<double>(rate));
  return line;
}

int GameWindow::setLoading(int on) {
  loading = on;
  if (!on && heldIdle >= 0) {
    register_callbacks(CB_IDLE, heldIdle, 0, 1000);
    heldIdle = -1;
  }
  return 0;
}

void GameWindow::requestIdle(int on) {
  // A key pressed while the pictures load must not take the slot from the loader, or
  // the ball pictures and "Welcome:" would never come.
  if (loading) heldIdle = on;
  else register_callbacks(CB_IDLE, on, 0, 1000);
}

void GameWindow::saveSettings() {
  // A game started without the player's files (tests, tools) keeps nothing.
  if (settingsFile.path().empty()) return;
  // Whatever was changed, the table in play is the one to come back to, and the
  // window as it is (unless fullscreen: the window to come back to is the one before).
  settings.realTable = real->active();
  settings.opponent = real->opponent.computer ? 1 + static_cast<int>(real->opponent.level) : 0;
  settings.raceTo = real->raceTo;
  if (!vanished && !glutGet(GLUT_FULL_SCREEN)) {
    settings.windowWidth = glutGet(GLUT_WINDOW_WIDTH);
    settings.windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    settings.windowX = glutGet(GLUT_WINDOW_X);
    settings.windowY = glutGet(GLUT_WINDOW_Y);
  }
  const std::string trouble = settings.save(settingsFile);
  if (!trouble.empty()) writeConsoleLine(stderr, (trouble + "\n").c_str());
}

int GameWindow::setStatus(const char* text) {
  statusBar()->setMessage(text, 1);
  return 0;
}
