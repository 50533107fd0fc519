#include "AudioFile.h"

#include <sndfile.h>

#include <memory>

#include "core/QuotedWord.h"

namespace velmora::listen {

namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// Long enough for any recording a tuner or a chord check is given, short enough that a damaged
// header cannot ask for gigabytes.
constexpr sf_count_t kLongestFrames = sf_count_t{48000} * 60 * 30;

}  // namespace

AudioFileResult ReadWav(const std::filesystem::path& path) {
  AudioFileResult result;
  // The path comes from the command line: shown so that no byte of it can
  // break the message's line or reach the terminal as a control.
  const std::string shownPath = QuoteWord(path.string(), kShownPathCharacters);
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    result.error = shownPath + ": not a readable WAV file (" + sf_strerror(nullptr) + ")";
    return result;
  }
  const int type = info.format & SF_FORMAT_TYPEMASK;
  if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX && type != SF_FORMAT_RF64) {
    result.error = shownPath + ": not a WAV file";
    return result;
  }
  if (info.channels < 1 || info.samplerate < 8000 || info.samplerate > 384000 ||
      info.frames > kLongestFrames) {
    result.error = shownPath + ": not a WAV file the tuner can read (" +
                   std::to_string(info.channels) + " channels at " +
                   std::to_string(info.samplerate) + " Hz, " + std::to_string(info.frames) +
                   " frames)";
    return result;
  }
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> frames(static_cast<std::size_t>(info.frames) * channels);
  const sf_count_t read = sf_readf_float(file.get(), frames.data(), info.frames);
  result.audio.sampleRate = static_cast<unsigned>(info.samplerate);
  result.audio.samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)));
  for (std::size_t i = 0; i < result.audio.samples.size(); ++i) {
    float sum = 0;
    for (std::size_t c = 0; c < channels; ++c) {
      sum += frames[i * channels + c];
    }
    result.audio.samples[i] = sum / static_cast<float>(channels);
  }
  return result;
}

}  // namespace velmora::listen
