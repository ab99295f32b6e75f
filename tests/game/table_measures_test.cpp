// game/table_measures.json, which the art generator and the art tests read, holds
// exactly the values of game/table_measures.h.
#include "game/table_measures.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace tm = table_measures;

// The shortest text that reads back as the same number, as Python's repr writes it.
template <typename T>
std::string number(T value) {
  // to_chars called without a precision gives the shortest text that reads back as the same value
  // of type T, so T decides the digits. It writes no ending zero, which is why the string is built
  // from the two pointers.
  char text[64];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The file's text as it must be, from the header.
std::string expectedJson() {
  std::ostringstream out;
  out << "{\n";
  out << "  \"ball_radius\": " << number(tm::kBallRadius) << ",\n";
  out << "  \"table_width\": " << number(tm::kTableWidth) << ",\n";
  out << "  \"table_length\": " << number(tm::kTableLength) << ",\n";
  out << "  \"felt_share\": " << number(tm::kFeltShare) << ",\n";
  out << "  \"felt_corner\": " << number(tm::kFeltCorner) << ",\n";
  // The cast picks the float overload: 55.1f prints as 55.1, while the same value held as a double
  // would print a long row of digits.
  out << "  \"model_scale\": " << number(static_cast<float>(tm::modelScale(tm::kTableWidth))) << ",\n";
  out << "  \"model_stretch\": " << number(tm::kModelStretch) << ",\n";
  out << "  \"rack_half_step\": " << number(tm::kRackHalfStep) << ",\n";
  out << "  \"rack_places\": [";
  for (int n = 0; n < tm::kBallCount; ++n) {
    // The separator goes before each pair except the first, since JSON allows no comma after the
    // last element.
    out << (n ? ", " : "") << "[" << tm::kRackPlaces[n].row << ", " << tm::kRackPlaces[n].column << "]";
  }
  out << "],\n";
  out << "  \"ball_colors\": [\n";
  for (int n = 0; n < tm::kBallCount; ++n) {
    const float* c = tm::kBallColors[n];
    out << "    [" << number(c[0]) << ", " << number(c[1]) << ", " << number(c[2]) << "]"
        << (n + 1 < tm::kBallCount ? "," : "") << "\n";
  }
  out << "  ],\n";
  out << "  \"status_bar_height\": " << tm::kStatusBarHeight << "\n";
  out << "}\n";
  return out.str();
}

TEST(TableMeasures, JsonFileHoldsTheHeadersValues) {
  // Binary mode keeps the bytes as they are, so a difference in line ends also counts as a
  // mismatch.
  std::ifstream in(ZELBAR_SOURCE_DIR "/game/table_measures.json", std::ios::binary);
  ASSERT_TRUE(in) << "game/table_measures.json is missing";
  std::stringstream text;
  text << in.rdbuf();
  // The whole expected text is in the message, ready to become the new file after a change in the
  // header.
  EXPECT_EQ(text.str(), expectedJson()) << "write game/table_measures.json as:\n" << expectedJson();
}

TEST(TableMeasures, FeltCornerIsHalfTheFeltShareAndTheStandardModelScaleIs55Point1) {
  EXPECT_EQ(tm::kFeltCorner, 0.46);
  EXPECT_EQ(static_cast<float>(tm::modelScale(tm::kTableWidth)), 55.1f);
}

}  // namespace
