// libpng's writer with its setjmp error path; tests only write what they built.
#include "tests/platform/png_file.h"

#include <png.h>

#include <cstdio>

// Turns a picture description into a PNG file by way of libpng, which reports an error by jumping
// back to the setjmp instead of returning. The result turns true only after the last row and the
// end chunk are out, and both ways lead through the same clean-up. The solid-colour helper fills
// in such a description and hands it on.
bool writePng(const std::string& path, const PngSpec& spec) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Stops before an incomplete last triple: 7 bytes give two entries.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
      palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // For gray and RGB pictures libpng writes the colour key, not these bytes, so there trns only
    // switches the chunk on.
    if (!spec.trns.empty()) {
      png_color_16 key{};
      png_set_tRNS(png, info, const_cast<png_bytep>(spec.trns.data()),
                   static_cast<int>(spec.trns.size()), &key);
    }
    png_write_info(png, info);
    // Data must hold exactly height packed rows: 12 bytes for 2 by 2 RGB make 6 a row.
    const size_t rowBytes = spec.data.size() / spec.height;
    for (int y = 0; y < spec.height; ++y) {
      png_write_row(png, const_cast<png_bytep>(spec.data.data() + y * rowBytes));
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
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  for (int i = 0; i < width * height; ++i) {
    spec.data.push_back(r);
    spec.data.push_back(g);
    spec.data.push_back(b);
  }
  return writePng(path, spec);
}
