// pngLoad: reads a PNG file into the texture bound to GL_TEXTURE_2D, as the texture
// set needs it: level 0 only, 8-bit RGB, alpha dropped, sides scaled up to powers of
// two (no larger than GL_MAX_TEXTURE_SIZE). Needs a current OpenGL context.
#pragma once

#include <vector>

// The largest picture side pngLoad accepts, in pixels: the texture size the game can
// count on. Larger pictures are refused from the PNG header, before decoding.
constexpr int kMaxPictureSide = 4096;

// Loads filename into level 0 of the bound GL_TEXTURE_2D, the picture's top row at
// texture row t = 0. Any colour type and bit
// depth becomes 8-bit RGB; an alpha channel or transparent colour is dropped, never
// applied. mipmap must be 0 and trans -1 (the only modes the game uses; others are
// treated the same); info must be null and is not written. Returns 1 on success, 0
// when the file is missing, not a regular file, not a PNG, corrupt, wider or taller
// than kMaxPictureSide, too large to hold, or GL refused it.
// Prints nothing.
int pngLoad(const char* filename, int mipmap, int trans, void* info);

// The side, in texels, that a picture side of `side` pixels is stored at: the
// smallest power of two not below it, but never above maxSide (itself taken down to
// a power of two).
int textureSide(int side, int maxSide);

// Decodes filename as pngLoad does (8-bit RGB, alpha dropped, at its own size) into
// memory, top row first, for textures pngLoad can't fill (cube map faces). False on
// the same failures as pngLoad; then nothing is written.
bool pngDecode(const char* filename, int* width, int* height, std::vector<unsigned char>* rgb);
