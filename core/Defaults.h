// What the engine holds at a first start, before any setting has been read: a
// six-string guitar showing five frets, no bass on the tonic, Си written H, and
// automatic sound on. The settings store takes these as the defaults of the
// settings that hold them, so each is written here once.
#pragma once

#include <cstdint>

#include "Notes.h"

namespace velmora {

inline constexpr std::uint8_t kDefaultStringCount = 6;
inline constexpr std::uint8_t kDefaultFretCount = 5;
inline constexpr bool kDefaultBassOnTonic = false;
inline constexpr SiLetter kDefaultSiLetter = SiLetter::H;
inline constexpr bool kDefaultAutoSound = true;

}  // namespace velmora
