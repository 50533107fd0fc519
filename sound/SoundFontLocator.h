// Where the General MIDI SoundFont is, the way Debian arranges it.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace velmora {

// The library's own `synth.default-soundfont` first, then the two `default-GM`
// alternatives that the SoundFont packages (fluid-soundfont-gm, musescore-general-soundfont)
// register. Duplicates are dropped, the order kept.
std::vector<std::filesystem::path> DefaultSoundFontCandidates();

// The first candidate that is a readable regular file (after following links).
std::optional<std::filesystem::path> FindSoundFont(
    const std::vector<std::filesystem::path>& candidates);

// Loading samples on demand cuts the open of an .sf2 from about 130 ms and 170 MB to 40 ms and
// 45 MB, but makes the compressed .sf3 four times slower. The `default-GM.sf3` link may lead to
// an .sf2 file, so the decision is made on the file the link leads to.
bool UseDynamicSampleLoading(const std::filesystem::path& soundFont);

}  // namespace velmora
