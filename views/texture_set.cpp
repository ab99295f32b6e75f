// Loading the game's pictures into textures with pngLoad.
#include "views/texture_set.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/model.h"
#include "platform/data_folder.h"
#include "platform/png_load.h"

TextureSet* texture_set = nullptr;

namespace {

// The settings every picture gets: nearest sampling of level 0, the picture's own
// colours (decal), sphere-map generation (never enabled) and fast perspective.
void applySettings() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
}

// The line names the folder unless it is data/ under the working directory, where the
// message keeps the form it always had.
[[noreturn]] void failLoad(int index, const DataFolder& folder) {
  if (folder.source() == DataFolder::WORKING_DIRECTORY) {
    std::fprintf(stderr, "Error: couldn't load texture image! %d\n", index);
  } else {
    std::fprintf(stderr, "Error: couldn't load texture image! %d (looked in %s)\n", index,
                 glmMessageName(folder.path()).c_str());
  }
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace

TextureSet::TextureSet() { glGenTextures(16, names); }

TextureSet::~TextureSet() = default;

int TextureSet::loadIntro() {
  bind(GL_TEXTURE_2D, 0);
  DataFolder folder = DataFolder::find();
  if (!pngLoad(folder.locate("data/intro.png").c_str(), 0, -1, nullptr)) failLoad(0, folder);
  applySettings();
  return 0;
}

int TextureSet::loadBalls() {
  DataFolder folder = DataFolder::find();
  for (int n = 1; n <= 15; ++n) {
    bind(GL_TEXTURE_2D, n);
    applySettings();
    std::string path = folder.locate("data/" + std::to_string(n) + ".png");
    if (!pngLoad(path.c_str(), 0, -1, nullptr)) failLoad(n, folder);
  }
  return 0;
}

GLuint TextureSet::bind(GLenum target, int index) {
  glBindTexture(target, names[index]);
  return names[index];
}
