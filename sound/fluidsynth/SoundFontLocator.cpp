/*
 * Gathers SoundFont paths, keeps those that can be opened, and loads the first one the synthesiser
 * takes. The candidates start from the library's own setting and continue with fixed system paths;
 * filtering keeps their order, so position is preference. Loading consults and extends the
 * caller's record of refused files, and chooses for each file whether its samples are read on
 * demand.
 */
#include "SoundFontLocator.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "FluidLogRoute.h"

namespace velmora {

namespace {

struct SettingsDeleter {
  void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};

std::optional<std::filesystem::path> LibraryDefaultSoundFont() {
  const std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  if (!settings) {
    return std::nullopt;
  }
  char* value = nullptr;
  if (fluid_settings_dupstr(settings.get(), "synth.default-soundfont", &value) != FLUID_OK ||
      value == nullptr) {
    return std::nullopt;
  }
  std::string path(value);
  // The string is a copy that belongs to the caller, and it must go back through the library's own
  // fluid_free; the text is already in path by then.
  fluid_free(value);
  if (path.empty()) {
    return std::nullopt;
  }
  return std::filesystem::path(path);
}

}  // namespace

std::vector<std::filesystem::path> DefaultSoundFontCandidates() {
  std::vector<std::filesystem::path> candidates;
  if (auto fromLibrary = LibraryDefaultSoundFont()) {
    candidates.push_back(*fromLibrary);
  }
  for (const char* path :
       {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
    if (std::find(candidates.begin(), candidates.end(), path) == candidates.end()) {
      candidates.emplace_back(path);
    }
  }
  return candidates;
}

std::vector<std::filesystem::path> FindSoundFonts(
    const std::vector<std::filesystem::path>& candidates) {
  std::vector<std::filesystem::path> found;
  for (const auto& candidate : candidates) {
    std::error_code error;
    // The error_code overload turns a missing or unreachable path into a plain false instead of an
    // exception.
    if (!std::filesystem::is_regular_file(candidate, error)) {
      continue;
    }
    // A dangling alternative or a file we may not read is as good as none.
    if (std::ifstream(candidate, std::ios::binary).good()) {
      found.push_back(candidate);
    }
  }
  return found;
}

std::optional<std::filesystem::path> FindSoundFont(
    const std::vector<std::filesystem::path>& candidates) {
  auto found = FindSoundFonts(candidates);
  if (found.empty()) {
    return std::nullopt;
  }
  return std::move(found.front());
}

bool UseDynamicSampleLoading(const std::filesystem::path& soundFont) {
  std::error_code error;
  auto target = std::filesystem::canonical(soundFont, error);
  // When the link cannot be resolved, the name as given decides.
  if (error) {
    target = soundFont;
  }
  std::string extension = target.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A link default-GM.sf3 that leads to Some.SF2 yields ".sf2" here and so true; a file without an
  // extension also gives true.
  return extension != ".sf3";
}

std::optional<LoadedSoundFont> LoadFirstSoundFont(
    FluidSynthEngine& engine, const std::vector<std::filesystem::path>& soundFonts,
    std::optional<bool> dynamicSampleLoading, DiagnosticsLog& log, RefusedSoundFonts& refused) {
  for (const auto& soundFont : soundFonts) {
    if (refused.Refused(soundFont)) {
      log.Add("The SoundFont " + soundFont.string() +
              " was refused before and has not changed since; it is not read again.");
      continue;
    }
    const bool dynamic = dynamicSampleLoading.value_or(UseDynamicSampleLoading(soundFont));
    MidiCode code = 0;
    {
      // The inner block ends this route as soon as the load returns, before the outcome is logged
      // below.
      const InstPatchLogRoute quiet(log);
      code = engine.LoadSoundFont(soundFont, dynamic);
    }
    if (code == 0) {
      return LoadedSoundFont{soundFont, dynamic};
    }
    // Recorded after the attempt, so the identity kept is that of the file as it stands once
    // loading has failed.
    refused.Remember(soundFont);
    log.Add("The SoundFont " + soundFont.string() + " could not be loaded.");
  }
  return std::nullopt;
}

}  // namespace velmora
