// PNG to texture over libpng's low-level reader. libpng reports errors by longjmp, so
// the decoding keeps everything it allocates in the caller's frame and returns false.
#include "platform/png_load.h"

#include <unistd.h>

#include <GL/gl.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/regular_file.h"

namespace {

// A larger picture is refused from its header, before any pixel is decoded (libpng's
// user limits, and the check after the header): a few hundred kilobytes of PNG can
// claim 8192 by 8192 pixels, which took seconds and half a gigabyte to decode with the
// window frozen. It also keeps a corrupt header from exhausting memory.
constexpr png_uint_32 kMaxSide = kMaxPictureSide;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // top row first, 3 bytes a pixel
};

// libpng's messages are not the game's: errors only unwind, warnings are dropped.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// Decodes the open file into picture. Nothing here may be read after a longjmp
// except through picture and the png structs, which live outside this frame's
// registers.
bool decode(std::FILE* file, png_structp png, png_infop info, Picture& picture,
            std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_init_io(png, file);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);

  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  int colorType = png_get_color_type(png, info);
  int bitDepth = png_get_bit_depth(png, info);

  // Everything to 8-bit RGB; transparency (alpha or tRNS) is not applied, only dropped.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  // Expanding a palette also turns its transparency entries into alpha.
  if ((colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_strip_alpha(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 3) return false;

  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = picture.rgb.data() + static_cast<size_t>(y) * width * 3;
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

bool readPicture(const char* filename, Picture& picture) {
  int fd = openRegularFile(filename);
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    return false;
  }
  unsigned char signature[8];
  bool isPng = std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
               png_sig_cmp(signature, 0, sizeof signature) == 0;
  bool ok = false;
  if (isPng) {
    std::rewind(file);
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info) {
      std::vector<png_bytep> rows;
      try {
        ok = decode(file, png, info, picture, rows);
      } catch (const std::bad_alloc&) {
        ok = false;
      } catch (const std::length_error&) {  // a vector past its maximum size
        ok = false;
      }
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  }
  std::fclose(file);
  return ok;
}

// One colour channel sampled bilinearly between texel centres, edges clamped.
std::vector<unsigned char> scaleBilinear(const Picture& src, int width, int height) {
  std::vector<unsigned char> out(static_cast<size_t>(width) * height * 3);
  const double sx = static_cast<double>(src.width) / width;
  const double sy = static_cast<double>(src.height) / height;
  for (int y = 0; y < height; ++y) {
    double fy = (y + 0.5) * sy - 0.5;
    if (fy < 0) fy = 0;
    int y0 = static_cast<int>(fy);
    int y1 = y0 + 1 < src.height ? y0 + 1 : y0;
    double ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      double fx = (x + 0.5) * sx - 0.5;
      if (fx < 0) fx = 0;
      int x0 = static_cast<int>(fx);
      int x1 = x0 + 1 < src.width ? x0 + 1 : x0;
      double tx = fx - x0;
      for (int c = 0; c < 3; ++c) {
        auto at = [&](int px, int py) {
          return static_cast<double>(src.rgb[(static_cast<size_t>(py) * src.width + px) * 3 + c]);
        };
        double top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
        double bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
        double v = top * (1 - ty) + bottom * ty;
        out[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(v + 0.5);
      }
    }
  }
  return out;
}

}  // namespace

int textureSide(int side, int maxSide) {
  int limit = 1;
  while (limit <= maxSide / 2) limit *= 2;
  int size = 1;
  while (size < side && size < limit) size *= 2;
  return size;
}

bool pngDecode(const char* filename, int* width, int* height, std::vector<unsigned char>* rgb) {
  Picture picture;
  if (!filename || !readPicture(filename, picture)) return false;
  *width = picture.width;
  *height = picture.height;
  *rgb = std::move(picture.rgb);
  return true;
}

int pngLoad(const char* filename, int /*mipmap*/, int /*trans*/, void* /*info*/) {
  if (!filename) return 0;
  Picture picture;
  if (!readPicture(filename, picture)) return 0;

  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize <= 0) return 0;  // no usable context
  int width = textureSide(picture.width, maxSize);
  int height = textureSide(picture.height, maxSize);

  std::vector<unsigned char> scaled;
  const unsigned char* pixels = picture.rgb.data();
  if (width != picture.width || height != picture.height) {
    try {
      scaled = scaleBilinear(picture, width, height);
    } catch (const std::bad_alloc&) {
      return 0;
    } catch (const std::length_error&) {
      return 0;
    }
    pixels = scaled.data();
  }

  while (glGetError() != GL_NO_ERROR) {
  }
  // The picture's rows are tightly packed; the caller's unpacking state is kept.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  glPopClientAttrib();
  return glGetError() == GL_NO_ERROR ? 1 : 0;
}
