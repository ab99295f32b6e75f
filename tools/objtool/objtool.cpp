// objtool: prints a model's counts and extents, or reads a model, applies geometry
// operations in the order given and writes it back with its material library.
#include <cstdio>
#include <string>

#include "model/model.h"
#include "tools/objtool/command_line.h"
#include "tools/objtool/library_name.h"

namespace {

using objtool::CommandLine;

int usageError(const std::string& why) {
  std::fprintf(stderr, "objtool: %s\n%s\n", why.c_str(), CommandLine::usage().c_str());
  return 2;
}

int info(const std::string& path) {
  std::string error;
  ObjModel* model = glmTryReadOBJ(path.c_str(), &error);
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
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
  return 0;
}

int convert(const CommandLine& line) {
  std::string error;
  ObjModel* model = glmTryReadOBJ(line.in().c_str(), &error);
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if ((line.mode() & MODEL_MATERIAL) && !objtool::keepReadFilesSafe(model, line.in(), line.out(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    glmFreeModel(model);
    return 1;
  }
  for (const CommandLine::Step& step : line.steps()) step.option->apply(model, step.value);
  int status = 0;
  if (!glmTryWriteOBJ(model, line.out().c_str(), line.mode(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    status = 1;
  }
  glmFreeModel(model);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (!line.parse(argc, argv)) return usageError(line.why());
  switch (line.command()) {
    case CommandLine::HELP:
      std::fputs(CommandLine::help().c_str(), stdout);
      return 0;
    case CommandLine::VERSION:
      std::printf("objtool %s\n", ZELBAR_VERSION);
      return 0;
    case CommandLine::INFO:
      return info(line.in());
    case CommandLine::CONVERT:
      return convert(line);
  }
  return 2;
}
