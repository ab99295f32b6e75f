// CommandLine: the game's own options, --help, --version and --table. They are read
// before GLUT sees the command line, so they work without a display; every other
// argument is left to GLUT.
#pragma once

#include <cstdio>
#include <string>

class CommandLine {
 public:
  // Looks for "--help", "--version" and "--table NAME" (or "--table=NAME") among
  // argv[1] .. argv[argc - 1].
  CommandLine(int argc, char** argv);

  // When --help or --version was given, prints the usage or the version on out and
  // returns 1 (the program then ends with status 0), or -1 after a line on stderr when
  // the text could not be written (status 1); else prints nothing and returns 0.
  // --help wins when both are given.
  int answer(std::FILE* out) const;

  // The usage: the command line, the controls in brief, ZELBAR_DATA and the folders the
  // art is looked for in, as they stand now (environment, working directory, install).
  static std::string usage();
  // "zelbar " and the version, with a newline.
  static std::string version();

  // Takes every --table option (with its value) out of argv, so that GLUT sees only its
  // own; argc shrinks to match and argv[argc] stays null. Returns the new argc.
  static int removeTableOptions(int& argc, char** argv);

  int help;               // --help was given
  int wantVersion;        // --version was given
  int realTable;          // --table real: start on the real table (the last --table wins)
  int tableGiven;         // a --table option was given (else the player's setting holds)
  std::string tableError; // a --table without a value or with one other than real or
                          // classic: the line to print before ending with status 2
};
