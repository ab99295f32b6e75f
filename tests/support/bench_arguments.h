// The command line of a benchmark program, read the same way by all of them before
// they do any work: --help anywhere prints the usage on standard output and exits 0;
// an argument that starts with '-' and is not one of the program's options, a wrong
// number of operands, or an operand that is not the number it stands for is refused
// with the usage on standard error and exit status 2. So a mistyped option or a plea
// for help never becomes the name of a file a benchmark writes, nor a count of zero
// that it runs with.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

class Arguments {
 public:
  // `usage` is the whole text --help prints, starting "usage: NAME "; the program takes
  // the `options` (flags without a value) and between `least` and `most` operands.
  Arguments(int argc, char** argv, const char* usage, size_t least, size_t most,
            std::vector<std::string> options = {})
      : usage_(usage) {
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--help") == 0) {
        std::fputs(usage_, stdout);
        std::exit(std::fflush(stdout) == 0 ? 0 : 1);
      }
    }
    for (int i = 1; i < argc; ++i) {
      if (argv[i][0] != '-') {
        operands_.push_back(argv[i]);
        continue;
      }
      bool known = false;
      for (const std::string& option : options) known = known || option == argv[i];
      if (!known) refuse(std::string("unknown option \"") + argv[i] + "\"");
      given_.push_back(argv[i]);
    }
    if (operands_.size() < least) refuse("too few arguments");
    if (operands_.size() > most) refuse("too many arguments");
  }

  bool has(const char* option) const {
    for (const std::string& given : given_) {
      if (given == option) return true;
    }
    return false;
  }

  size_t count() const { return operands_.size(); }
  const char* operand(size_t index) const { return operands_[index]; }

  // The operand at `index` as a whole number within [least, most]; `fallback` when the
  // command line stops before it.
  long long number(size_t index, long long fallback, long long least, long long most) const {
    if (index >= operands_.size()) return fallback;
    const char* text = operands_[index];
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < least || value > most) {
      refuse("\"" + std::string(text) + "\" is not a whole number from " + std::to_string(least) + " to " +
             std::to_string(most));
    }
    return value;
  }

  // The same for a number with a fraction, above `above` and at most `most`.
  double decimal(size_t index, double fallback, double above, double most) const {
    if (index >= operands_.size()) return fallback;
    const char* text = operands_[index];
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > above && value <= most)) {
      refuse("\"" + std::string(text) + "\" is not a number above " + shown(above) + " and at most " + shown(most));
    }
    return value;
  }

  [[noreturn]] void refuse(const std::string& why) const {
    const char* name = usage_ + std::strlen("usage: ");
    std::fprintf(stderr, "%.*s: %s\n%s", static_cast<int>(std::strcspn(name, " \n")), name, why.c_str(), usage_);
    std::exit(2);
  }

 private:
  static std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

  const char* usage_;
  std::vector<const char*> operands_;
  std::vector<std::string> given_;
};

}  // namespace bench
