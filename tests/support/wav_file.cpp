// The RIFF layout: header, "fmt " chunk for PCM, "data" chunk, little-endian.
#include "tests/support/wav_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Low byte first: 0x1234 is stored as 34 12.
void put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::vector<char>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
// Copies exactly four characters without the terminator, so a shorter tag must be padded, as "fmt
// " is.
void putTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool writeToneWav(const std::string& path, double seconds, int rate, int amplitude, double hertz) {
  // A fractional last frame is cut off; 0.5 seconds at 22050 give 11025 frames.
  const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t dataBytes = frames * 2;
  std::vector<char> out;
  putTag(out, "RIFF");
  // The 36 bytes counted besides the samples are "WAVE" (4), the whole fmt chunk (24) and the data
  // chunk's header (8).
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(rate) * 2);
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) {
    double v = amplitude * std::sin(2 * M_PI * hertz * i / rate);
    // Going through int16_t keeps the two's complement bits, so -2 is stored as fe ff. The
    // amplitude must stay within 32767 for peaks to fit.
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))));
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}
