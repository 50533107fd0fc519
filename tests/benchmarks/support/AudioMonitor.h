// What the sound server plays, read back from the default sink's monitor in chunks of a
// fraction of a millisecond, to tell when a note first sounds. The monitor shows the server's
// mix, so a real device adds its own buffer on top; on a null sink this is all there is.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pa_simple;

namespace velmora::bench {

class AudioMonitor {
 public:
  // Empty, with the server's reason in `error`, when no server answers.
  static std::unique_ptr<AudioMonitor> Connect(std::string& error);
  AudioMonitor(const AudioMonitor&) = delete;
  AudioMonitor& operator=(const AudioMonitor&) = delete;
  ~AudioMonitor();

  // Reads until `quiet` has passed without a sample above the noise floor (the previous
  // note and its reverb have died away); false after `giveUp` or on a read error.
  bool WaitForSilence(std::chrono::milliseconds quiet, std::chrono::milliseconds giveUp);
  // Reads until a sample is loud, and gives the moment that sample left the server: the
  // chunk's arrival less the frames that followed it in the chunk. Empty after `giveUp`.
  std::optional<std::chrono::steady_clock::time_point> WaitForSound(
      std::chrono::milliseconds giveUp);

 private:
  explicit AudioMonitor(pa_simple* stream);
  bool Read();

  pa_simple* stream_;
  std::vector<float> chunk_;
};

}  // namespace velmora::bench
