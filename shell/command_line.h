// CommandLine: the game's own options (--help, --version, --table classic|real) and the
// GLUT options it lets through (-display NAME, -geometry WxH+X+Y, -iconic, -direct,
// -indirect, -gldebug, -sync). Read before GLUT sees the command line, so the answers
// need no display; anything else is a usage error, not left for GLUT to ignore.
#pragma once

#include <cstdio>
#include <string>

class CommandLine {
 public:
  // Reads argv[1] .. argv[argc - 1] against the known options; argv is not changed.
  CommandLine(int argc, char** argv);

  // What the program does before GLUT: returns -1 to go on and play (nothing printed);
  // 2 after a usage error (the mistake, the usage line and a pointer to --help on err);
  // 0 after --help or --version (the usage or the version on out; --help wins when both
  // are given), or 1 after a line on err when that text could not be written. A usage
  // error wins over both.
  int answer(std::FILE* out, std::FILE* err) const;

  // The usage: the command line, the controls in brief, ZELBAR_DATA and the folders the
  // art is looked for in, as they stand now (environment, working directory, install).
  static std::string usage();
  // "zelbar " and the version, with a newline.
  static std::string version();
  // Empty when the art is found (DataFolder's rules chose a folder that holds it); else
  // lines that name every place looked in and point to ZELBAR_DATA and --help.
  static std::string artNotFound();

  // Takes every --table, --game, --opponent and --seed option (with its value) out of
  // argv, so that GLUT sees only its own; argc shrinks to match and argv[argc] stays null. Returns the new argc.
  static int removeTableOptions(int& argc, char** argv);

  int help;           // --help was given
  int wantVersion;    // --version was given
  int realTable;      // --table real: start on the real table (the last --table wins)
  int tableGiven;     // a --table option was given (else the player's setting holds)
  int windowWidth;    // the size the last -geometry gives (WxH, both above 0), read as
  int windowHeight;   // GLUT reads it; 0 by 0 when there is none (the game's own then)
  int geometryGiven;  // a -geometry was given: it places (and maybe sizes) the window, not
                      // the size and place kept from the last game
  int game;           // --game: 0 free, 1 one player, 2 practice, 3 eight-ball, 4 nine-ball;
                      // -1 when not given
  int opponent;       // --opponent: 0 person, 1 easy, 2 medium, 3 hard; -1 when not given
  unsigned long long seed;  // --seed, from 1; 0 when not given
  std::string error;  // the first usage error ("unknown option '-x'", a bad --table);
                      // empty when none
};
