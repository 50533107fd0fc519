// How a three-byte channel message is packed into the one word an output takes.
#pragma once

#include <cstdint>

namespace velmora {

// Status in the lowest byte, data 1 in the next, data 2 in the third, the top byte 0.
constexpr std::uint32_t PackShortMessage(std::uint8_t status, std::uint8_t data1,
                                         std::uint8_t data2) {
  return static_cast<std::uint32_t>(status) | (static_cast<std::uint32_t>(data1) << 8U) |
         (static_cast<std::uint32_t>(data2) << 16U);
}

constexpr std::uint8_t StatusOf(std::uint32_t message) {
  return static_cast<std::uint8_t>(message & 0xFFU);
}
constexpr std::uint8_t Data1Of(std::uint32_t message) {
  return static_cast<std::uint8_t>((message >> 8U) & 0xFFU);
}
constexpr std::uint8_t Data2Of(std::uint32_t message) {
  return static_cast<std::uint8_t>((message >> 16U) & 0xFFU);
}

inline constexpr std::uint8_t kNoteOnStatus = 0x90;
inline constexpr std::uint8_t kNoteOffStatus = 0x80;
inline constexpr std::uint8_t kControlChangeStatus = 0xB0;
inline constexpr std::uint8_t kProgramChangeStatus = 0xC0;
inline constexpr std::uint8_t kAllNotesOffController = 123;

constexpr bool IsNoteOn(std::uint32_t message) {
  return (StatusOf(message) & 0xF0U) == kNoteOnStatus && Data2Of(message) != 0;
}
constexpr bool IsProgramChange(std::uint32_t message) {
  return (StatusOf(message) & 0xF0U) == kProgramChangeStatus;
}

}  // namespace velmora
