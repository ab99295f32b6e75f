// Program entry: answers the command line, takes --table, stops early without the art,
// creates the three objects that live for the whole run, spreads the slow picture
// loading over the first two idle calls, and deletes everything at exit.
#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/sound_player.h"
#include "platform/console.h"
#include "platform/user_file.h"
#include "play/player_settings.h"
#include "shell/command_line.h"
#include "shell/game_window.h"
#include "shell/real_table_controller.h"
#include "views/real_table_view.h"
#include "views/table_view.h"
#include "views/texture_set.h"

// Calls of startup_loader so far: 0 selects the first stage, any other the second.
int loader_calls = 0;

namespace {

constexpr unsigned kDisplayMode = GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH;  // 0x12
constexpr unsigned kCallbacks = CB_KEYBOARD | CB_MOUSE | CB_MOTION;     // 0x15

// The game's window, multisampled for high graphics where the system offers it: the
// real table draws its edges smooth with the samples (the classic table draws without
// them). Low graphics keep a plain window, which a software renderer fills faster even
// where no samples are used.
unsigned displayMode(bool highGraphics) {
  if (!highGraphics) return kDisplayMode;
  glutInitDisplayMode(kDisplayMode | GLUT_MULTISAMPLE);
  return glutGet(GLUT_DISPLAY_MODE_POSSIBLE) ? kDisplayMode | GLUT_MULTISAMPLE : kDisplayMode;
}

}  // namespace

// The texture set, the window and the sound player, in this order, each if created.
void cleanup_at_exit() {
  if (texture_set) delete texture_set;
  if (game_window) delete game_window;
  if (sound_player) delete sound_player;
}

// Loads the intro picture on the first idle call and the ball pictures on the second,
// so the window is on screen while they load; then builds the right-button menu and
// the sound player.
void startup_loader() {
  if (loader_calls == 0) {
    game_window->setStatus("Loading..");
    texture_set->loadIntro();
  } else {
    glutIdleFunc(nullptr);
    texture_set->loadBalls();
    game_window->setStatus("Welcome:");
    game_window->display();
    // The menu (a window and two OpenGL contexts of its own) and the sound player
    // (loading the audio libraries, probing for a device and reading the four sounds,
    // which a stroke then finds ready) are made here, once the intro is on screen, so
    // they no longer hold up the first frames. Until then the balls ask for no sounds,
    // short of a stroke made while the pictures load.
    glutSetWindow(game_window->id);
    game_window->createMenu();
    sound_player = new SoundPlayer();
    sound_player->muted = game_window->settings.mute;
    // Only now may a command given during loading have its idle handling.
    game_window->setLoading(0);
  }
  ++loader_calls;
}

int main(int argc, char** argv) {
  // Before anything opens a file or the X connection, which could otherwise land on a
  // closed descriptor 1 or 2 and receive the console's lines.
  openStandardStreams();
  ignoreBrokenPipes();
  // Before glutInit, which would need a display.
  CommandLine line(argc, argv);
  int status = line.answer(stdout, stderr);
  if (status >= 0) return status;
  // Without its art the game could only fail at the first file; say where it looked.
  std::string notFound = CommandLine::artNotFound();
  if (!notFound.empty()) {
    std::fputs(notFound.c_str(), stderr);
    return 1;
  }
  CommandLine::removeTableOptions(argc, argv);
  std::atexit(cleanup_at_exit);
  glutInit(&argc, argv);
  // The player's own files: the settings they chose last time (a --table given now
  // wins over the table kept there, a -geometry over the window kept there) and the
  // best score. A broken one is reported once here and replaced at the next save;
  // neither stops the game.
  const UserFile settingsFile = UserFile::locate(UserFile::CONFIG, "settings");
  PlayerSettings settings;
  const std::string settingsTrouble = settings.load(settingsFile);
  if (!settingsTrouble.empty()) writeConsoleLine(stderr, (settingsTrouble + "\n").c_str());
  const bool keptWindow = !line.geometryGiven && settings.windowWidth > 0;
  // A size given with -geometry is the window's; GLUT took only its place.
  int width = line.windowWidth > 0 ? line.windowWidth : 600;
  int height = line.windowWidth > 0 ? line.windowHeight : 512;
  if (keptWindow) {
    width = settings.windowWidth;
    height = settings.windowHeight;
    glutInitWindowPosition(settings.windowX, settings.windowY);
  }
  game_window = new GameWindow("TORV - Zelbar v0.9", width, height, displayMode(settings.highGraphics), kCallbacks);
  game_window->settingsFile = settingsFile;
  game_window->settings = settings;
  const std::string bestTrouble = game_window->realTable()->loadBest();
  if (!bestTrouble.empty()) writeConsoleLine(stderr, (bestTrouble + "\n").c_str());
  game_window->realTable()->setGuide(game_window->settings.aimGuide);
  // The two-player games' opponent, race and seed: the command line's, else those kept.
  RealTableController& real = *game_window->realTable();
  const int opponent = line.opponent >= 0 ? line.opponent : settings.opponent;
  real.opponent = opponent > 0 ? Seat{true, static_cast<Level>(opponent - 1)} : Seat{};
  real.raceTo = settings.raceTo;
  real.setSeed(line.seed > 0 ? line.seed : settings.seed);
  game_window->realTable()->felt().look.detail =
      settings.highGraphics ? RealTableLook::HIGH : RealTableLook::LOW;
  if (line.game >= 0 || (line.tableGiven ? line.realTable : game_window->settings.realTable)) {
    game_window->useRealTable(1, 0);
  }
  if (line.game >= 0) real.start(static_cast<Match::Game>(line.game));
  // A table chosen on the command line is the table played last from now on.
  if ((line.tableGiven || line.game >= 0) && real.active() != game_window->settings.realTable) {
    game_window->saveSettings();
  }
  texture_set = new TextureSet();
  game_window->setLoading(1);
  glutIdleFunc(startup_loader);
  glutMainLoop();
  return 0;
}
