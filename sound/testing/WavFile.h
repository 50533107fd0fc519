// Writes rendered audio as a WAV file a person can listen to.
#pragma once

#include <filesystem>

#include "OfflineRender.h"

namespace velmora {

// 16-bit stereo PCM at the audio's sample rate; samples beyond full scale are clipped.
// False when the file cannot be written or the audio is empty.
bool WriteWav(const std::filesystem::path& path, const RenderedAudio& audio);

}  // namespace velmora
