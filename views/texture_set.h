// TextureSet: the sixteen pictures of the game as OpenGL textures. Index 0 is the
// intro picture ("data/intro.png"), index n the picture of ball n ("data/n.png"), read
// from the DataFolder in force. A picture that can't be loaded ends the program.
#pragma once

#include <GL/gl.h>

class TextureSet {
 public:
  // Generates the sixteen texture names; needs a current GL context. The names are
  // never deleted.
  TextureSet();
  ~TextureSet();
  TextureSet(const TextureSet&) = delete;
  TextureSet& operator=(const TextureSet&) = delete;

  // Loads "data/intro.png" into texture 0. On failure prints the error line with 0 on
  // standard error (naming the folder when it is not data/ under the working directory)
  // and exits with status 1. Returns 0.
  int loadIntro();
  // Loads "data/1.png" .. "data/15.png" into textures 1..15 in order. On failure
  // prints the error line with the ball's number and exits with status 1. Returns 0.
  int loadBalls();
  // glBindTexture of texture index (0..15) to target. Returns the name bound.
  GLuint bind(GLenum target, int index);

  GLuint names[16];  // texture names by index
};

// The program's one texture set; null until the program creates it. Owned by the
// program; ball drawing and the intro picture bind through it.
extern TextureSet* texture_set;
