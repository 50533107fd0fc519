// Where the General MIDI SoundFont is, the way Debian arranges it, and which of the files
// found the synthesiser accepts.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "FluidSynthEngine.h"
#include "RefusedSoundFonts.h"
#include "sound/DiagnosticsLog.h"

namespace velmora {

// The library's own `synth.default-soundfont` first, then the two `default-GM`
// alternatives that the SoundFont packages (fluid-soundfont-gm, musescore-general-soundfont)
// register. Duplicates are dropped, the order kept.
std::vector<std::filesystem::path> DefaultSoundFontCandidates();

// Every candidate that is a readable regular file (after following links), in their order.
std::vector<std::filesystem::path> FindSoundFonts(
    const std::vector<std::filesystem::path>& candidates);

// The first of them.
std::optional<std::filesystem::path> FindSoundFont(
    const std::vector<std::filesystem::path>& candidates);

// Loading samples on demand cuts the open of an .sf2 from about 130 ms and 170 MB to 40 ms and
// 45 MB, but makes the compressed .sf3 four times slower. The `default-GM.sf3` link may lead to
// an .sf2 file, so the decision is made on the file the link leads to.
bool UseDynamicSampleLoading(const std::filesystem::path& soundFont);

struct LoadedSoundFont {
  std::filesystem::path file;
  bool dynamicSampleLoading = true;
};

// Loads the first of `soundFonts` that the synthesiser accepts, so that a damaged file ahead
// of a good one does not leave the program silent. Each file refused is named in `log` and
// kept in `refused`; a file found there unchanged is passed over without being read again.
// Samples are loaded on demand as UseDynamicSampleLoading says for each file, unless
// `dynamicSampleLoading` decides for all.
std::optional<LoadedSoundFont> LoadFirstSoundFont(
    FluidSynthEngine& engine, const std::vector<std::filesystem::path>& soundFonts,
    std::optional<bool> dynamicSampleLoading, DiagnosticsLog& log, RefusedSoundFonts& refused);

}  // namespace velmora
