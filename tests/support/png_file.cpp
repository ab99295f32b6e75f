// libpng's writer with its setjmp error path; tests only write what they built.
#include "tests/support/png_file.h"

#include <png.h>

#include <cstdio>

bool writePng(const std::string& path, const PngPicture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  // A libpng error jumps back here with a nonzero value, which skips the block and reaches the
  // clean-up with ok still false, since ok is set only after png_write_end.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // The bound drops an incomplete last triple: 7 bytes give two colours and the seventh is
    // ignored.
    for (size_t i = 0; i + 2 < picture.palette.size(); i += 3) {
      palette.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
    }
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!picture.trns.empty() && picture.colorType == PNG_COLOR_TYPE_PALETTE) {
      // Alphas match palette entries from the first on; entries past the end of trns stay opaque.
      png_set_tRNS(png, info, const_cast<png_bytep>(picture.trns.data()),
                   static_cast<int>(picture.trns.size()), nullptr);
    } else if (!picture.trns.empty()) {
      png_color_16 key{};
      // Gray and RGB pictures read different fields of the key, so the first sample fills both.
      key.gray = picture.trns[0];
      key.red = picture.trns[0];
      if (picture.trns.size() >= 3) {
        key.green = picture.trns[1];
        key.blue = picture.trns[2];
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // The row length comes from the data, whatever the colour type: 12 bytes over 2 rows give 6
    // each. The height must not be zero, and data must hold equally long rows.
    const size_t rowBytes = picture.data.size() / picture.height;
    for (int y = 0; y < picture.height; ++y) {
      png_write_row(png, const_cast<png_bytep>(picture.data.data() + y * rowBytes));
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return ok;
}

bool writeSolidPng(const std::string& path, int width, int height, std::uint8_t r,
                   std::uint8_t g, std::uint8_t b) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  // Three bytes a pixel fit PngPicture's default colour type and depth, which stay unchanged here.
  for (int i = 0; i < width * height; ++i) {
    picture.data.push_back(r);
    picture.data.push_back(g);
    picture.data.push_back(b);
  }
  return writePng(path, picture);
}
