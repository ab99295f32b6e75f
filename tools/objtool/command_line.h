// objtool's command line: its commands and convert options, each described once in a
// table that drives the parsing, the usage line and the help text.
#pragma once

#include <string>
#include <vector>

struct ObjModel;

namespace objtool {

// One convert option as the table describes it.
struct ConvertOption {
  const char* name;      // "--scale"
  const char* argument;  // what follows it in the help ("F"), or null for none
  enum Kind { STEP, NUMBER_STEP, MODE_LIST } kind;
  bool nonNegative;  // NUMBER_STEP: refuse negative numbers too
  // STEP and NUMBER_STEP: the work on the model, with the option's number (0 for STEP).
  void (*apply)(ObjModel* model, float value);
  const char* help;  // one or more lines, '\n' between them
};

class CommandLine {
 public:
  enum Command { INFO, CONVERT, HELP, VERSION };

  // One convert step, in the order given; its option lives in the static table.
  struct Step {
    const ConvertOption* option;
    float value;
  };

  // Reads argv; returns false with a one-line reason (why()) on a usage error.
  bool parse(int argc, char** argv);

  Command command() const { return command_; }
  // info's FILE, or convert's IN.
  const std::string& in() const { return in_; }
  // convert's OUT.
  const std::string& out() const { return out_; }
  const std::vector<Step>& steps() const { return steps_; }
  // The write mode of --mode (MODEL_NONE when not given).
  unsigned mode() const { return mode_; }
  const std::string& why() const { return why_; }

  // "usage: objtool info FILE | ...", without a line end.
  static std::string usage();
  // The text of --help.
  static std::string help();

 private:
  bool fail(const std::string& why);
  bool parseConvertOptions(int argc, char** argv);

  Command command_ = HELP;
  std::string in_;
  std::string out_;
  std::vector<Step> steps_;
  unsigned mode_ = 0;
  std::string why_;
};

}  // namespace objtool
