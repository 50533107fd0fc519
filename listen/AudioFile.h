// Reading a recording for the chart tool and the tests: a WAV file, its channels mixed to one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::listen {

struct MonoAudio {
  unsigned sampleRate = 0;
  std::vector<float> samples;
};

struct AudioFileResult {
  MonoAudio audio;
  std::string error;  // empty on success; otherwise one line saying why
};

// Any PCM or floating-point WAV (RIFF, WAVE_FORMAT_EXTENSIBLE or RF64) that libsndfile reads.
AudioFileResult ReadWav(const std::filesystem::path& path);

}  // namespace velmora::listen
