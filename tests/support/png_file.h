// Writes PNG files with libpng for the picture tests: any colour type and bit depth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
  int width = 1;
  int height = 1;
  int colorType = 2;  // a PNG_COLOR_TYPE_* value; 2 is RGB
  int bitDepth = 8;
  // Rows top first, packed as the PNG stores them (16-bit samples big-endian).
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> palette;  // RGB triples, for palette pictures
  // Transparency when not empty: alpha per palette entry, or the transparent
  // colour's samples (gray, or red, green, blue).
  std::vector<std::uint8_t> trns;
};

// Writes the picture; returns true on success.
bool writePng(const std::string& path, const PngPicture& picture);

// An 8-bit RGB picture of one colour.
bool writeSolidPng(const std::string& path, int width, int height, std::uint8_t r,
                   std::uint8_t g, std::uint8_t b);
