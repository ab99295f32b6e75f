// objtool: prints a model's counts and extents, or reads a model, applies geometry
// operations in the order given and writes it back with its material library.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "tools/objtool/library_name.h"

namespace {

const char kUsage[] =
    "usage: objtool info FILE | objtool convert IN OUT [options] | objtool --help";

const char kHelp[] =
    "objtool - inspect and convert Wavefront OBJ models\n"
    "\n"
    "usage:\n"
    "  objtool info FILE\n"
    "      Prints vertices, normals, texcoords, triangles, groups, materials and\n"
    "      extents (the model's size along x, y and z), one \"name: value\" per line.\n"
    "  objtool convert IN OUT [options]\n"
    "      Reads IN, applies the options in the order given and writes OUT (and its\n"
    "      MTL library beside it with --mode material).\n"
    "  objtool --help\n"
    "      Prints this text.\n"
    "\n"
    "convert options, applied in order:\n"
    "  --fit               centre the model and scale it to span 2 along its longest axis\n"
    "  --scale F           multiply every position by F\n"
    "  --flip              reverse the winding of every triangle\n"
    "  --facet-normals     compute one normal per triangle\n"
    "  --smooth ANGLE      vertex normals with a crease angle in degrees\n"
    "                      (facet normals first when missing)\n"
    "  --map-linear        planar texture coordinates from the positions\n"
    "  --map-sphere        spherical texture coordinates from the normals\n"
    "  --weld TOLERANCE    merge positions closer than TOLERANCE on every axis;\n"
    "                      prints \"removed: N\"\n"
    "  --mode LIST         what to write, comma-separated from\n"
    "                      none,flat,smooth,texture,color,material (default none)\n"
    "\n"
    "exit status: 0 on success, 1 when a file can't be read or written, 2 on a usage error\n";

int usageError(const std::string& why) {
  std::fprintf(stderr, "objtool: %s\n%s\n", why.c_str(), kUsage);
  return 2;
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
    if (word == "none") {
    } else if (word == "flat") {
      *mode |= MODEL_FLAT;
    } else if (word == "smooth") {
      *mode |= MODEL_SMOOTH;
    } else if (word == "texture") {
      *mode |= MODEL_TEXTURE;
    } else if (word == "color") {
      *mode |= MODEL_COLOR;
    } else if (word == "material") {
      *mode |= MODEL_MATERIAL;
    } else {
      return false;
    }
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

int info(const char* path) {
  std::string error;
  ObjModel* model = glmTryReadOBJ(path, &error);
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

// One step of a conversion, checked before the input is read.
struct Step {
  std::string option;
  float value;
};

int convert(int argc, char** argv) {
  if (argc < 4) return usageError("convert needs IN and OUT");
  const char* in = argv[2];
  const char* out = argv[3];
  std::vector<Step> steps;
  unsigned mode = MODEL_NONE;
  for (int i = 4; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--fit" || option == "--flip" || option == "--facet-normals" || option == "--map-linear" ||
        option == "--map-sphere") {
      steps.push_back({option, 0.0f});
    } else if (option == "--scale" || option == "--smooth" || option == "--weld") {
      float value;
      if (i + 1 >= argc) return usageError(option + " needs a number");
      if (!parseNumber(argv[++i], &value)) return usageError(option + ": \"" + argv[i] + "\" is not a number");
      if (option == "--weld" && value < 0) return usageError(option + ": \"" + argv[i] + "\" is negative");
      steps.push_back({option, value});
    } else if (option == "--mode") {
      if (i + 1 >= argc) return usageError("--mode needs a list");
      if (!parseMode(argv[++i], &mode)) return usageError(std::string("--mode: unknown mode in \"") + argv[i] + "\"");
    } else {
      return usageError("unknown option \"" + option + "\"");
    }
  }
  std::string error;
  ObjModel* model = glmTryReadOBJ(in, &error);
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if ((mode & MODEL_MATERIAL) && !objtool::keepReadFilesSafe(model, in, out, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    glmFreeModel(model);
    return 1;
  }
  for (const Step& step : steps) {
    if (step.option == "--fit") {
      glmFitUnit(model);
    } else if (step.option == "--scale") {
      glmScaleModel(model, step.value);
    } else if (step.option == "--flip") {
      glmFlipWinding(model);
    } else if (step.option == "--facet-normals") {
      glmMakeFacetNormals(model);
    } else if (step.option == "--smooth") {
      if (!model->facetNormalArray) glmMakeFacetNormals(model);
      glmVertexNormals(model, step.value);
    } else if (step.option == "--map-linear") {
      glmMapLinear(model);
    } else if (step.option == "--map-sphere") {
      glmMapSphere(model);
    } else if (step.option == "--weld") {
      std::printf("removed: %u\n", glmMergeVertices(model, step.value));
      std::fflush(stdout);
    }
  }
  int status = 0;
  if (!glmTryWriteOBJ(model, out, mode, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    status = 1;
  }
  glmFreeModel(model);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usageError("no command");
  std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (command == "info") {
    if (argc != 3) return usageError("info needs exactly one FILE");
    return info(argv[2]);
  }
  if (command == "convert") return convert(argc, argv);
  return usageError("unknown command \"" + command + "\"");
}
