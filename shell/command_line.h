// CommandLine: the game's own two options, --help and --version. They are read before
// GLUT sees the command line, so both work without a display; every other argument is
// left to GLUT.
#pragma once

#include <cstdio>
#include <string>

class CommandLine {
 public:
  // Looks for "--help" and "--version" among argv[1] .. argv[argc - 1].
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

  int help;         // --help was given
  int wantVersion;  // --version was given
};
