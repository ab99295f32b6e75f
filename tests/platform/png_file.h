// Writes PNG files with libpng for the picture tests: any colour type and bit depth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngSpec {
  int width = 1;
  int height = 1;
  int colorType = 2;  // a PNG_COLOR_TYPE_* value; 2 is RGB
  int bitDepth = 8;
  // Rows top first, packed as the PNG stores them (16-bit samples big-endian).
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> palette;  // RGB triples, for palette pictures
  std::vector<std::uint8_t> trns;     // transparency entries, when not empty
};

// Writes the picture; returns true on success.
bool writePng(const std::string& path, const PngSpec& spec);

// An 8-bit RGB picture of one colour.
bool writeSolidPng(const std::string& path, int width, int height, std::uint8_t r,
                   std::uint8_t g, std::uint8_t b);
