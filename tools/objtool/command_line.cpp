// objtool's commands and options, each written once: the tables below are what the
// parser accepts, what the usage line names and what --help prints.
#include "tools/objtool/command_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/model.h"

namespace objtool {

namespace {

struct CommandSpec {
  const char* synopsis;  // after "objtool "
  const char* help;      // lines, '\n' between them
};

const CommandSpec kCommands[] = {
    {"info FILE",
     "Prints vertices, normals, texcoords, triangles, groups, materials and\n"
     "extents (the model's size along x, y and z), one \"name: value\" per line."},
    {"convert IN OUT [options]",
     "Reads IN, applies the options in the order given and writes OUT (and its\n"
     "MTL library beside it with --mode material). OUT is put in place only once\n"
     "it is complete, and is never a file objtool read. \"-\" as FILE or IN reads\n"
     "standard input, as OUT writes standard output (not with --mode material)."},
    {"--help", "Prints this text."},
    {"--version", "Prints objtool's version."},
};

const ConvertOption kOptions[] = {
    {"--fit", nullptr, ConvertOption::STEP, false, [](ObjModel* m, float) { glmFitUnit(m); },
     "centre the model and scale it to span 2 along its longest axis"},
    {"--scale", "F", ConvertOption::NUMBER_STEP, false, [](ObjModel* m, float f) { glmScaleModel(m, f); },
     "multiply every position by F"},
    {"--flip", nullptr, ConvertOption::STEP, false, [](ObjModel* m, float) { glmFlipWinding(m); },
     "reverse the winding of every triangle"},
    {"--facet-normals", nullptr, ConvertOption::STEP, false, [](ObjModel* m, float) { glmMakeFacetNormals(m); },
     "compute one normal per triangle"},
    {"--smooth", "ANGLE", ConvertOption::NUMBER_STEP, false,
     [](ObjModel* m, float angle) {
       if (!m->facetNormalArray) glmMakeFacetNormals(m);
       glmVertexNormals(m, angle);
     },
     "vertex normals with a crease angle in degrees\n(facet normals first when missing)"},
    {"--map-linear", nullptr, ConvertOption::STEP, false, [](ObjModel* m, float) { glmMapLinear(m); },
     "planar texture coordinates from the positions"},
    {"--map-sphere", nullptr, ConvertOption::STEP, false, [](ObjModel* m, float) { glmMapSphere(m); },
     "spherical texture coordinates from the normals"},
    // A negative tolerance would weld nothing without a word; it is refused instead.
    {"--weld", "TOLERANCE", ConvertOption::NUMBER_STEP, true,
     [](ObjModel* m, float tolerance) {
       std::fprintf(stderr, "removed: %u\n", glmMergeVertices(m, tolerance));
     },
     "merge positions closer than TOLERANCE on every axis;\nreports \"removed: N\" on standard error"},
    {"--mode", "LIST", ConvertOption::MODE_LIST, false, nullptr, "what to write, comma-separated from"},
};

struct ModeWord {
  const char* word;
  unsigned flag;
};

const ModeWord kModes[] = {{"none", MODEL_NONE},        {"flat", MODEL_FLAT},   {"smooth", MODEL_SMOOTH},
                           {"texture", MODEL_TEXTURE}, {"color", MODEL_COLOR}, {"material", MODEL_MATERIAL}};

// The help column where option descriptions start, after two blanks of indent.
const size_t kOptionColumn = 20;

std::string modeWords() {
  std::string words;
  for (const ModeWord& m : kModes) words += (words.empty() ? "" : ",") + std::string(m.word);
  return words;
}

// Appends text line by line: the first after `first`, the others after `rest`.
void appendLines(std::string* out, const std::string& text, const std::string& first, const std::string& rest) {
  size_t start = 0;
  for (bool isFirst = true;; isFirst = false) {
    size_t end = text.find('\n', start);
    *out += (isFirst ? first : rest) + text.substr(start, end == std::string::npos ? end : end - start) + "\n";
    if (end == std::string::npos) return;
    start = end + 1;
  }
}

// strtof flags underflow with ERANGE as it does overflow, but a number too small for a
// float (a tolerance of 1e-40) is still a number: it reads as a tiny or zero value.
// Only overflow, which reads as infinity, is refused with the other non-finite texts.
bool parseNumber(const char* text, float* out) {
  char* end = nullptr;
  float value = std::strtof(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

bool parseMode(const std::string& list, unsigned* mode) {
  *mode = MODEL_NONE;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string word = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const ModeWord* found = nullptr;
    for (const ModeWord& m : kModes) {
      if (word == m.word) found = &m;
    }
    if (!found) return false;
    *mode |= found->flag;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// A file name that starts with '-' (but for "-" itself, standard input or output) is
// an option in the wrong place or one objtool does not know: taken for a name, it
// would make convert write a file called "--bogus".
bool looksLikeOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

}  // namespace

bool CommandLine::fail(const std::string& why) {
  why_ = why;
  return false;
}

bool CommandLine::parse(int argc, char** argv) {
  if (argc < 2) return fail("no command");
  // Help wins wherever it is asked for: a usage error would only point to it.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      command_ = HELP;
      return true;
    }
  }
  std::string command = argv[1];
  if (command == "--version") {
    command_ = VERSION;
    return true;
  }
  // info's FILE, convert's IN and OUT.
  const int files = command == "info" ? 1 : command == "convert" ? 2 : 0;
  for (int i = 2; i < argc && i < 2 + files; ++i) {
    if (looksLikeOption(argv[i])) return fail("unknown option \"" + glmMessageName(argv[i]) + "\" where a file belongs");
  }
  if (command == "info") {
    if (argc != 3) return fail("info needs exactly one FILE");
    command_ = INFO;
    in_ = argv[2];
    return true;
  }
  if (command == "convert") {
    if (argc < 4) return fail("convert needs IN and OUT");
    command_ = CONVERT;
    in_ = argv[2];
    out_ = argv[3];
    return parseConvertOptions(argc, argv);
  }
  return fail("unknown command \"" + glmMessageName(command) + "\"");
}

bool CommandLine::parseConvertOptions(int argc, char** argv) {
  for (int i = 4; i < argc; ++i) {
    std::string name = argv[i];
    const ConvertOption* option = nullptr;
    for (const ConvertOption& o : kOptions) {
      if (name == o.name) option = &o;
    }
    if (!option) return fail("unknown option \"" + glmMessageName(name) + "\"");
    switch (option->kind) {
      case ConvertOption::STEP:
        steps_.push_back({option, 0.0f});
        break;
      case ConvertOption::NUMBER_STEP: {
        if (i + 1 >= argc) return fail(name + " needs a number");
        const char* text = argv[++i];
        float value;
        if (!parseNumber(text, &value)) return fail(name + ": \"" + glmMessageName(text) + "\" is not a number");
        if (option->nonNegative && value < 0) return fail(name + ": \"" + text + "\" is negative");
        steps_.push_back({option, value});
        break;
      }
      case ConvertOption::MODE_LIST:
        if (i + 1 >= argc) return fail(name + " needs a list");
        if (!parseMode(argv[++i], &mode_)) return fail(name + ": unknown mode in \"" + glmMessageName(argv[i]) + "\"");
        break;
    }
  }
  // The library goes beside OUT, and standard output has no folder to put it in.
  if (out_ == "-" && (mode_ & MODEL_MATERIAL)) return fail("--mode material needs a file as OUT, not \"-\"");
  return true;
}

std::string CommandLine::usage() {
  std::string line = "usage: ";
  for (const CommandSpec& c : kCommands) {
    if (&c != kCommands) line += " | ";
    line += std::string("objtool ") + c.synopsis;
  }
  return line;
}

std::string CommandLine::help() {
  std::string text = "objtool - inspect and convert Wavefront OBJ models\n\nusage:\n";
  for (const CommandSpec& c : kCommands) {
    text += std::string("  objtool ") + c.synopsis + "\n";
    appendLines(&text, c.help, "      ", "      ");
  }
  text += "\nconvert options, applied in order:\n";
  const std::string continuation(2 + kOptionColumn, ' ');
  for (const ConvertOption& o : kOptions) {
    std::string label = std::string(o.name) + (o.argument ? std::string(" ") + o.argument : "");
    label += std::string(label.size() < kOptionColumn ? kOptionColumn - label.size() : 1, ' ');
    std::string help = o.help;
    if (o.kind == ConvertOption::MODE_LIST) help += "\n" + modeWords() + " (default none)";
    appendLines(&text, help, "  " + label, continuation);
  }
  text += "\nexit status: 0 on success, 1 when a file can't be read or written, 2 on a usage error\n";
  return text;
}

}  // namespace objtool
