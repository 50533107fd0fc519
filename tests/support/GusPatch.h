// The recordings inside a Gravis UltraSound patch file, such as the guitar patches of Debian's
// freepats package (real plucked strings, one recording per string): each sample's audio as
// recorded, without its loop, and the pitch the patch says it was recorded at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmora::testing {

struct PatchSample {
  unsigned sampleRate = 0;
  double rootHz = 0;  // the pitch the sample sounds at when played at its own rate
  std::vector<float> samples;
};

// Where freepats puts its acoustic guitars.
inline const std::filesystem::path kFreepatsNylon =
    "/usr/share/midi/freepats/Tone_000/024_Nylon_Guitar.pat";
inline const std::filesystem::path kFreepatsSteel =
    "/usr/share/midi/freepats/Tone_000/025_Steel_Guitar.pat";

// Empty when the file is missing or not a patch file.
inline std::vector<PatchSample> ReadGusPatch(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<PatchSample> samples;
  const auto byte = [&d](std::size_t at) { return static_cast<std::uint8_t>(d[at]); };
  const auto le = [&](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
      value = (value << 8U) | byte(at + static_cast<std::size_t>(i));
    }
    return value;
  };
  // A 129-byte file header, a 63-byte instrument header, a 47-byte layer header whose seventh
  // byte counts the samples, then each sample: a 96-byte header and its data.
  constexpr std::size_t kFileHeader = 129;
  constexpr std::size_t kInstrumentHeader = 63;
  constexpr std::size_t kLayerHeader = 47;
  constexpr std::size_t kSampleHeader = 96;
  if (d.size() < kFileHeader + kInstrumentHeader + kLayerHeader ||
      d.compare(0, 8, "GF1PATCH") != 0) {
    return samples;
  }
  std::size_t at = kFileHeader + kInstrumentHeader;
  const unsigned count = byte(at + 6);
  at += kLayerHeader;
  for (unsigned i = 0; i < count && at + kSampleHeader <= d.size(); ++i) {
    const std::uint32_t size = le(at + 8, 4);
    const unsigned rate = le(at + 20, 2);
    const std::uint32_t root = le(at + 30, 4);  // millihertz
    const std::uint8_t modes = byte(at + 55);
    const bool wide = (modes & 1U) != 0;
    const bool unsignedData = (modes & 2U) != 0;
    const std::size_t data = at + kSampleHeader;
    if (data + size > d.size()) {
      break;
    }
    PatchSample sample{rate, root / 1000.0, {}};
    if (wide) {
      for (std::size_t j = 0; j + 1 < size; j += 2) {
        auto value = static_cast<std::uint16_t>(le(data + j, 2));
        if (unsignedData) {
          value ^= 0x8000U;
        }
        sample.samples.push_back(static_cast<float>(static_cast<std::int16_t>(value)) / 32768.0F);
      }
    } else {
      for (std::size_t j = 0; j < size; ++j) {
        auto value = byte(data + j);
        if (unsignedData) {
          value ^= 0x80U;
        }
        sample.samples.push_back(static_cast<float>(static_cast<std::int8_t>(value)) / 128.0F);
      }
    }
    samples.push_back(std::move(sample));
    at = data + size;
  }
  return samples;
}

}  // namespace velmora::testing
