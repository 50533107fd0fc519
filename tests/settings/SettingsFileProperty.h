// What must hold for any bytes found at the settings path, checked alike by the
// libFuzzer entry and by the test that replays the kept corpus: the reader takes
// them without a crash, what it reads survives being written and read again (so
// a save never changes a value it did not set), the file written back with no
// value changed is the same bytes (so a save keeps every line it does not
// write), values stored over it read back while every other value stays as it
// was, and the settings loaded from them are in range and leave the file as it
// was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::testing {

// Empty when every part holds; otherwise what went wrong, for a failure message.
// `configRoot` is a scratch folder that the settings file is written into.
[[nodiscard]] std::string CheckSettingsFileProperty(std::string_view content,
                                                    const std::filesystem::path& configRoot);

}  // namespace velmora::testing
