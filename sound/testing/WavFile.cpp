/*
 * Turns two float channels into a WAV file: a 44-byte header, then left and right samples
 * interleaved as 16-bit integers. WriteWav rejects unusable audio first, then works out the sizes,
 * because the header states them ahead of the samples. Everything is written front to back without
 * seeking.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace velmora {

namespace {

void PutText(std::ofstream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// WAV fields are little-endian whatever the machine.
template <typename T>
void PutLittleEndian(std::ofstream& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.put(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFFU));
  }
}

// Scaling by 32767 keeps full scale inside 16 bits on both sides: 1.0 becomes 32767, -1.0 becomes
// -32767.
std::int16_t ToPcm16(float sample) {
  const float clipped = std::clamp(sample, -1.0F, 1.0F);
  return static_cast<std::int16_t>(std::lround(clipped * 32767.0F));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const RenderedAudio& audio) {
  // Checked before the stream opens, since opening would truncate a file already there.
  if (audio.sampleRate <= 0 || audio.left.empty() || audio.left.size() != audio.right.size()) {
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    return false;
  }
  constexpr std::uint16_t kChannels = 2;
  constexpr std::uint16_t kBitsPerSample = 16;
  constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
  const auto dataBytes = static_cast<std::uint32_t>(audio.left.size() * kBlockAlign);
  const auto rate = static_cast<std::uint32_t>(audio.sampleRate);

  PutText(out, "RIFF");
  // Counts what follows this field: 36 header bytes plus samples, so 100 frames give 36 + 400 =
  // 436.
  PutLittleEndian<std::uint32_t>(out, 36 + dataBytes);
  PutText(out, "WAVEfmt ");
  PutLittleEndian<std::uint32_t>(out, 16);
  PutLittleEndian<std::uint16_t>(out, 1);  // PCM
  PutLittleEndian<std::uint16_t>(out, kChannels);
  PutLittleEndian<std::uint32_t>(out, rate);
  PutLittleEndian<std::uint32_t>(out, rate * kBlockAlign);
  PutLittleEndian<std::uint16_t>(out, kBlockAlign);
  PutLittleEndian<std::uint16_t>(out, kBitsPerSample);
  PutText(out, "data");
  PutLittleEndian<std::uint32_t>(out, dataBytes);
  for (std::size_t i = 0; i < audio.left.size(); ++i) {
    PutLittleEndian(out, static_cast<std::uint16_t>(ToPcm16(audio.left[i])));
    PutLittleEndian(out, static_cast<std::uint16_t>(ToPcm16(audio.right[i])));
  }
  // Stream errors stick, so this one check also catches any earlier failed write.
  return static_cast<bool>(out.flush());
}

}  // namespace velmora
