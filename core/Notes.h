// Notes without octave, their Russian names and the Latin letter of a tonic.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace velmora {

// A note of the chromatic scale without octave: 1 = До (C) up to 12 = Си (B).
// Only sharps are used, so every note has exactly one name.
using NoteNumber = std::uint8_t;

// A value that is never a note; a string that gives no note holds it.
inline constexpr NoteNumber kNoNote = 0;

// The note `semitones` above `note`, octaves not told apart.
constexpr NoteNumber NoteAbove(NoteNumber note, int semitones) {
  return static_cast<NoteNumber>(((note - 1 + semitones) % 12 + 12) % 12 + 1);
}

// The Russian solfège name: "До", "До#", ... "Си"; empty outside 1..12.
std::string_view NoteName(NoteNumber note);

// До#, Ре#, Фа#, Соль# and Ля#.
constexpr bool IsSharp(NoteNumber note) {
  return note == 2 || note == 4 || note == 7 || note == 9 || note == 11;
}

// The Latin letter shown for Си: German "H" or English "B".
enum class SiLetter { H, B };

std::string_view SiLetterText(SiLetter letter);

// The letter that the chord symbol shows for a tonic. A sharp tonic shows the
// natural a semitone below it; the sharp itself belongs to the rest of the symbol.
std::string_view TonicLetter(NoteNumber tonic, SiLetter si);

// A small set of notes in a fixed order (a chord has at most five notes).
// Equality compares the notes and their order.
class NoteSet {
 public:
  static constexpr std::size_t kCapacity = 5;

  constexpr NoteSet() = default;
  constexpr NoteSet(std::initializer_list<NoteNumber> notes) {
    for (NoteNumber n : notes) {
      Append(n);
    }
  }

  constexpr void Append(NoteNumber note) {
    if (size_ < kCapacity) {
      notes_[size_++] = note;
    }
  }
  [[nodiscard]] constexpr bool Contains(NoteNumber note) const {
    return std::find(begin(), end(), note) != end();
  }
  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  [[nodiscard]] constexpr bool empty() const { return size_ == 0; }
  [[nodiscard]] constexpr const NoteNumber* begin() const { return notes_.data(); }
  [[nodiscard]] constexpr const NoteNumber* end() const { return notes_.data() + size_; }
  [[nodiscard]] constexpr NoteNumber operator[](std::size_t i) const { return notes_[i]; }

  friend constexpr bool operator==(const NoteSet& a, const NoteSet& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::array<NoteNumber, kCapacity> notes_{};
  std::size_t size_ = 0;
};

}  // namespace velmora
