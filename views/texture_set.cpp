// Loading the game's pictures into textures with pngLoad.
#include "views/texture_set.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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

[[noreturn]] void failLoad(int index) {
  std::fprintf(stderr, "Error: couldn't load texture image! %d\n", index);
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace

TextureSet::TextureSet() { glGenTextures(16, names); }

TextureSet::~TextureSet() = default;

int TextureSet::loadIntro() {
  bind(GL_TEXTURE_2D, 0);
  if (!pngLoad("data/intro.png", 0, -1, nullptr)) failLoad(0);
  applySettings();
  return 0;
}

int TextureSet::loadBalls() {
  for (int n = 1; n <= 15; ++n) {
    bind(GL_TEXTURE_2D, n);
    applySettings();
    std::string path = "data/" + std::to_string(n) + ".png";
    if (!pngLoad(path.c_str(), 0, -1, nullptr)) failLoad(n);
  }
  return 0;
}

GLuint TextureSet::bind(GLenum target, int index) {
  glBindTexture(target, names[index]);
  return names[index];
}
