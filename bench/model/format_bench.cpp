// The formatting of the OBJ writer's numbers alone: every position, normal and texture
// coordinate of a model, written as "%f" text into one buffer by the library's own
// formatter, by std::to_chars with fixed six decimals, and by snprintf, after checking
// that the three agree byte for byte. Times ROUNDS alternated rounds (the order turns
// each round) and prints each one's median and the median of the per-round ratios to
// the library's formatter. Under callgrind, --toggle-collect=format* counts one
// formatter alone. Usage: model_format_bench FILE [ROUNDS]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/number_writer.h"
#include "tests/support/bench_arguments.h"

namespace {

using Formatter = char* (*)(const std::vector<float>&, char*);

__attribute__((noinline)) char* formatOwn(const std::vector<float>& values, char* out) {
  for (float v : values) {
    out = zelbar_model::writeFixed(v, out);
    *out++ = ' ';
  }
  return out;
}

__attribute__((noinline)) char* formatToChars(const std::vector<float>& values, char* out) {
  for (float v : values) {
    out = std::to_chars(out, out + zelbar_model::kMaxFloatFixedText, v, std::chars_format::fixed, 6).ptr;
    *out++ = ' ';
  }
  return out;
}

__attribute__((noinline)) char* formatSnprintf(const std::vector<float>& values, char* out) {
  for (float v : values) {
    out += std::snprintf(out, zelbar_model::kMaxFloatFixedText + 1, "%f", v);
    *out++ = ' ';
  }
  return out;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: model_format_bench FILE [ROUNDS]\n"
      "Formats every number of the OBJ model FILE as the writer does, with std::to_chars and\n"
      "with snprintf, checks that the three agree and times ROUNDS alternated rounds (11;\n"
      "0 checks only).\n",
      1, 2);
  const int rounds = static_cast<int>(args.number(1, 11, 0, 1000000));
  std::string error;
  ObjModel* model = glmTryReadOBJ(args.operand(0), &error);
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<float> values;
  values.insert(values.end(), model->vertexArray + 3, model->vertexArray + 3 * (model->vertexCount + 1));
  if (model->normalArray) {
    values.insert(values.end(), model->normalArray + 3, model->normalArray + 3 * (model->normalCount + 1));
  }
  if (model->texCoordArray) {
    values.insert(values.end(), model->texCoordArray + 2, model->texCoordArray + 2 * (model->texCoordCount + 1));
  }
  glmFreeModel(model);
  struct Entry {
    const char* label;
    Formatter format;
    std::vector<char> text;
    std::vector<double> seconds;
    size_t size;
  };
  Entry entries[] = {{"own formatter", formatOwn, {}, {}, 0},
                     {"std::to_chars", formatToChars, {}, {}, 0},
                     {"snprintf", formatSnprintf, {}, {}, 0}};
  for (Entry& e : entries) {
    e.text.resize(values.size() * (zelbar_model::kMaxFloatFixedText + 1) + 1);
    e.size = static_cast<size_t>(e.format(values, e.text.data()) - e.text.data());
  }
  for (const Entry& e : entries) {
    if (e.size != entries[0].size || std::memcmp(e.text.data(), entries[0].text.data(), e.size) != 0) {
      std::printf("%s: text differs from the own formatter's\n", e.label);
      return 1;
    }
  }
  std::printf("%zu numbers, %zu bytes of text; all three agree byte for byte\n", values.size(), entries[0].size);
  if (rounds == 0) return 0;
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 3; ++k) {
      Entry& e = entries[(round + k) % 3];
      auto start = std::chrono::steady_clock::now();
      e.format(values, e.text.data());
      e.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  for (const Entry& e : entries) {
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) ratios.push_back(e.seconds[i] / entries[0].seconds[i]);
    std::printf("  %-14s median %.4f s, %.1f ns a number; paired ratio to the own formatter %.2f\n", e.label,
                median(e.seconds), median(e.seconds) / values.size() * 1e9, median(ratios));
  }
  return 0;
}
