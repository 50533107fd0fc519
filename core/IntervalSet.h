// A chord's shape without its root: which intervals above the root it holds.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace velmora {

// Intervals in semitones above the root. The ninth, eleventh and thirteenth lie
// in the second octave, where a chord symbol counts them.
namespace interval {
inline constexpr int kRoot = 0;
inline constexpr int kMinorSecond = 1;
inline constexpr int kMajorSecond = 2;
inline constexpr int kMinorThird = 3;
inline constexpr int kMajorThird = 4;
inline constexpr int kFourth = 5;
inline constexpr int kDiminishedFifth = 6;
inline constexpr int kFifth = 7;
inline constexpr int kAugmentedFifth = 8;
inline constexpr int kSixth = 9;  // also the diminished seventh
inline constexpr int kMinorSeventh = 10;
inline constexpr int kMajorSeventh = 11;
inline constexpr int kOctave = 12;
inline constexpr int kNinth = kOctave + kMajorSecond;
inline constexpr int kEleventh = kOctave + kFourth;
inline constexpr int kThirteenth = kOctave + kSixth;
}  // namespace interval

// A set of intervals 0..23 semitones above a root (two octaves), read in rising
// order. Intervals outside that span are not held.
class IntervalSet {
 public:
  static constexpr int kSpan = 24;

  constexpr IntervalSet() = default;
  constexpr IntervalSet(std::initializer_list<int> semitones) {
    for (int s : semitones) {
      Add(s);
    }
  }

  constexpr void Add(int semitone) {
    if (semitone >= 0 && semitone < kSpan) {
      bits_ |= Bit(semitone);
    }
  }
  constexpr void Remove(int semitone) {
    if (semitone >= 0 && semitone < kSpan) {
      bits_ &= ~Bit(semitone);
    }
  }
  [[nodiscard]] constexpr bool Contains(int semitone) const {
    return semitone >= 0 && semitone < kSpan && (bits_ & Bit(semitone)) != 0;
  }
  [[nodiscard]] constexpr int size() const { return std::popcount(bits_); }
  [[nodiscard]] constexpr bool empty() const { return bits_ == 0; }
  // Bit k stands for k semitones.
  [[nodiscard]] constexpr std::uint32_t Bits() const { return bits_; }

  // The same intervals folded into one octave (0..11): the notes they give, octaves not told apart.
  [[nodiscard]] constexpr IntervalSet PitchClasses() const {
    IntervalSet folded;
    folded.bits_ = (bits_ | (bits_ >> interval::kOctave)) & kOctaveMask;
    return folded;
  }

  // Rising order: root first.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = int;

    constexpr Iterator() = default;
    constexpr explicit Iterator(std::uint32_t rest) : rest_(rest) {}
    constexpr int operator*() const { return std::countr_zero(rest_); }
    constexpr Iterator& operator++() {
      rest_ &= rest_ - 1;
      return *this;
    }
    constexpr Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend constexpr bool operator==(Iterator a, Iterator b) = default;

   private:
    std::uint32_t rest_ = 0;
  };
  [[nodiscard]] constexpr Iterator begin() const { return Iterator(bits_); }
  [[nodiscard]] constexpr Iterator end() const { return Iterator(0); }

  friend constexpr bool operator==(IntervalSet a, IntervalSet b) = default;

 private:
  static constexpr std::uint32_t Bit(int semitone) { return std::uint32_t{1} << semitone; }
  static constexpr std::uint32_t kOctaveMask = (std::uint32_t{1} << interval::kOctave) - 1;

  std::uint32_t bits_ = 0;
};

}  // namespace velmora
