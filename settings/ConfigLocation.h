// Where the per-user settings keys live on a system without a registry: each
// key is one file below the XDG configuration folder, the key
// "SOFTWARE\Tarvenik\Velmora" being ~/.config/Tarvenik/Velmora.conf.
#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// $XDG_CONFIG_HOME when it is an absolute path (the XDG rule: a relative one is
// ignored), else $HOME/.config, else the home folder of the user's account.
[[nodiscard]] std::filesystem::path DefaultConfigRoot();

// The file that holds the key `keyPath`, a registry path relative to the current
// user's root with '\' between its parts. The leading "SOFTWARE" part is left
// out, since the configuration folder holds nothing but software settings.
// Empty for a path that cannot name a file inside `configRoot` (an empty part,
// "." or "..", a '/' or a control character).
[[nodiscard]] std::filesystem::path KeyFilePath(const std::filesystem::path& configRoot,
                                                std::string_view keyPath);

}  // namespace velmora
