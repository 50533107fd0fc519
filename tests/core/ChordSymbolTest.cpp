#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ChordSymbol.h"

namespace velmora {
namespace {

TEST(ChordSymbolSuffix, BlanksAndMarksAsTheLabelShowsThem) {
  const std::vector<std::pair<ChordSelection, std::string>> cases = {
      {{1, kMajor, 1}, " "},
      {{2, kMinor, 2}, "#  m 7 "},
      {{7, kMajor, 13}, "#  aug "},
      {{7, kMinor, 13}, "#  aug "},
      {{7, kDominant, 13}, "#  aug "},
      {{3, kMinor, 5}, "sus4 "},
      {{3, kMajor, 5}, "sus2 "},
      {{11, kMinor, 7}, "#  m/maj 7 "},
      {{1, kMajor, 7}, "maj 7 "},
      {{1, kMajor, 10}, "maj9 "},
      {{1, kMinor, 10}, "m 9 "},
      {{1, kDominant, 10}, "9 "},
      {{1, kMajor, 11}, "maj11 "},
      {{1, kDominant, 12}, "13 "},
      {{1, kMinor, 1}, "m  "},
      {{1, kDominant, 1}, " "},
      {{1, kMinor, 3}, "m 6 "},
      {{1, kMajor, 9}, "6/9 "},
      {{1, kMinor, 14}, "dim "},
      {{9, kMajor, 15}, "#  5 "},
      // The dominant mode builds sus4 and the minor-major seventh for these types.
      {{1, kDominant, 5}, "sus4 "},
      {{4, kDominant, 7}, "#  m/maj 7 "},
  };
  for (const auto& [selection, caption] : cases) {
    EXPECT_EQ(ChordSymbolSuffix(selection), caption)
        << "tonic " << int{selection.tonic} << " mode " << selection.ChordMode << " type "
        << selection.ChordType;
  }
}

}  // namespace
}  // namespace velmora
