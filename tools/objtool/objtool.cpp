// objtool: prints a model's counts and extents, or reads a model, applies geometry
// operations in the order given and writes it back with its material library.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "model/model.h"
#include "tools/objtool/command_line.h"
#include "tools/objtool/library_name.h"
#include "tools/objtool/read_files.h"
#include "tools/objtool/replacing_file.h"

namespace {

using objtool::CommandLine;
using objtool::ReadFiles;
using objtool::ReplacingFile;

// The name a model read from standard input goes by in messages; it has no folder, so
// its MTL library is looked for in the working directory.
const char kStandardInput[] = "(standard input)";

int usageError(const std::string& why) {
  std::fprintf(stderr, "objtool: %s\n%s\n", why.c_str(), CommandLine::usage().c_str());
  return 2;
}

// objtool's own one-line message, with the system's reason; returns exit status 1.
int failure(const std::string& what, int error) {
  std::fprintf(stderr, "objtool: %s: %s\n", what.c_str(), std::strerror(error));
  return 1;
}

std::string quoted(const std::string& path) { return "\"" + glmMessageName(path) + "\""; }

// Everything written to the stream reached its file; else objtool's message for it.
bool flushed(std::FILE* stream) {
  if (std::fflush(stream) == 0 && !std::ferror(stream)) return true;
  if (std::ferror(stream) && errno == 0) errno = EIO;
  return false;
}

// The exit status of a command whose result is its standard output: 1 when any of it
// was lost (a full disk, a closed pipe), with the reason.
int standardOutputStatus() {
  errno = 0;
  if (flushed(stdout)) return 0;
  return failure("can't write standard output", errno);
}

bool readAll(int fd, std::string* text) {
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text->append(buffer, static_cast<size_t>(got));
  }
}

// Reads IN ("-": standard input) and adds every file read to `read`; null after
// printing the reason when it can't. A file that can't be opened gets objtool's own
// message with the system's reason; what is wrong inside it, the library's.
ObjModel* readInput(const std::string& in, ReadFiles* read) {
  std::string error;
  ObjModel* model = nullptr;
  std::string folderOf = in;
  if (in == "-") {
    std::string text;
    if (!readAll(STDIN_FILENO, &text)) {
      failure("can't read standard input", errno);
      return nullptr;
    }
    read->addDescriptor(STDIN_FILENO);
    model = glmTryReadOBJText(kStandardInput, text.data(), text.size(), &error);
    folderOf = kStandardInput;
  } else {
    // Opened here first for the reason of a failure (missing, forbidden, a folder)
    // and for the identity of the file read; the library reads it by name just after.
    int fd = open(in.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
      int why = errno;
      if (fd >= 0) close(fd);
      failure("can't read " + quoted(in), why);
      return nullptr;
    }
    read->addDescriptor(fd);
    close(fd);
    if (S_ISDIR(info.st_mode)) {
      failure("can't read " + quoted(in), EISDIR);
      return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
      std::fprintf(stderr, "objtool: can't read %s: not a regular file\n", quoted(in).c_str());
      return nullptr;
    }
    model = glmTryReadOBJ(in.c_str(), &error);
  }
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  if (model->materialLibrary) read->addPath(objtool::directoryOf(folderOf) + model->materialLibrary);
  return model;
}

int info(const std::string& path) {
  ReadFiles read;
  ObjModel* model = readInput(path, &read);
  if (!model) return 1;
  float extents[3];
  glmExtents(model, extents);
  std::printf("vertices: %u\n", model->vertexCount);
  std::printf("normals: %u\n", model->normalCount);
  std::printf("texcoords: %u\n", model->texCoordCount);
  std::printf("triangles: %u\n", model->triangleCount);
  std::printf("groups: %u\n", model->groupCount);
  std::printf("materials: %u\n", model->materialCount);
  std::printf("extents: %g %g %g\n", extents[0], extents[1], extents[2]);
  glmFreeModel(model);
  return standardOutputStatus();
}

// Writes the model to standard output, kept open on `fd`.
int writeStandardOutput(ObjModel* model, int fd, unsigned mode) {
  std::FILE* stream = fdopen(fd, "w");
  if (!stream) return failure("can't write standard output", errno);
  errno = 0;
  glmWriteOBJText(model, stream, mode);
  bool ok = flushed(stream);
  int why = errno;
  std::fclose(stream);
  return ok ? 0 : failure("can't write standard output", why);
}

// While convert runs, descriptor 1 stands for standard error, so that the library's
// warnings keep off the model's way; a name that leads through it (/dev/stdout,
// /dev/fd/1, /proc/self/fd/1) would then lead to standard error too. For as long as
// one of these lives, descriptor 1 is the real standard output again (closed when it
// was closed), so that OUT is looked up and opened as the system means it.
class RealStandardOutput {
 public:
  explicit RealStandardOutput(int kept) {
    std::fflush(stdout);
    if (kept >= 0) {
      dup2(kept, STDOUT_FILENO);
    } else {
      close(STDOUT_FILENO);
    }
  }
  ~RealStandardOutput() { dup2(STDERR_FILENO, STDOUT_FILENO); }
  RealStandardOutput(const RealStandardOutput&) = delete;
  RealStandardOutput& operator=(const RealStandardOutput&) = delete;
};

// Writes OUT, and its library beside it when the mode keeps materials; either both
// are put into place or neither is touched. standardOutput: the real standard output,
// kept aside (-1 when it was closed).
int writeFiles(ObjModel* model, const std::string& out, unsigned mode, int standardOutput) {
  ReplacingFile obj;
  bool opened;
  {
    RealStandardOutput real(standardOutput);
    opened = obj.open(out);
  }
  if (!opened) return failure("can't write " + quoted(out), errno);
  errno = 0;  // finish() tells a failed write's own reason from an older one
  unsigned written = glmWriteOBJText(model, obj.stream(), mode);
  if (!obj.finish()) return failure("can't write " + quoted(out), errno);
  std::string library = objtool::writtenLibraryName(model);
  ReplacingFile mtl;
  bool withLibrary = (written & MODEL_MATERIAL) && !library.empty();
  if (withLibrary) {
    std::string path = objtool::directoryOf(out) + library;
    if (!mtl.open(path)) return failure("can't write " + quoted(path), errno);
    errno = 0;
    glmWriteMTLText(model, mtl.stream());
    if (!mtl.finish()) return failure("can't write " + quoted(path), errno);
    if (!mtl.commit()) return failure("can't write " + quoted(path), errno);
  }
  if (!obj.commit()) {
    int why = errno;
    mtl.undo();
    return failure("can't write " + quoted(out), why);
  }
  mtl.settle();
  obj.settle();
  return 0;
}

int convert(const CommandLine& line) {
  // Standard output carries the model and nothing else: the library's warnings and
  // objtool's reports go to standard error, and the model to the standard output kept
  // aside here.
  bool toStandardOutput = line.out() == "-";
  // Above the standard descriptors, so that a closed standard input can't turn into it.
  int standardOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (toStandardOutput && standardOutput < 0) return failure("can't write standard output", errno);
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);

  ReadFiles read;
  ObjModel* model = readInput(line.in(), &read);
  if (!model) return 1;
  std::string error;
  int status = 0;
  bool outWasRead;
  if (toStandardOutput) {
    outWasRead = read.containsDescriptor(standardOutput);
  } else {
    RealStandardOutput real(standardOutput);
    outWasRead = read.contains(line.out());
  }
  if (outWasRead) {
    std::fprintf(stderr, "objtool: won't write %s: it is a file objtool read; give OUT another name\n",
                 toStandardOutput ? "standard output" : quoted(line.out()).c_str());
    status = 1;
  } else if ((line.mode() & MODEL_MATERIAL) && !objtool::keepReadFilesSafe(model, read, line.out(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    status = 1;
  } else {
    for (const CommandLine::Step& step : line.steps()) step.option->apply(model, step.value);
    if (toStandardOutput) {
      status = writeStandardOutput(model, standardOutput, line.mode());
      standardOutput = -1;
    } else {
      status = writeFiles(model, line.out(), line.mode(), standardOutput);
    }
  }
  if (standardOutput >= 0) close(standardOutput);
  glmFreeModel(model);
  return status;
}

int run(int argc, char** argv) {
  CommandLine line;
  if (!line.parse(argc, argv)) return usageError(line.why());
  switch (line.command()) {
    case CommandLine::HELP:
      std::fputs(CommandLine::help().c_str(), stdout);
      return standardOutputStatus();
    case CommandLine::VERSION:
      std::printf("objtool %s\n%s\n", ZELBAR_VERSION, ZELBAR_LICENCE);
      return standardOutputStatus();
    case CommandLine::INFO:
      return info(line.in());
    case CommandLine::CONVERT:
      return convert(line);
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Input of any size is taken (a model may be huge), so memory can run out anywhere in
  // reading or converting: one line, not an abort with a core.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("objtool: out of memory\n", stderr);
    return 1;
  }
}
