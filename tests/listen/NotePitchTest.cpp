// Pitches, keys and cents against A4, the names of keys, and the nearest string.
#include "listen/NotePitch.h"

#include <gtest/gtest.h>

namespace velmora::listen {
namespace {

// A key and its cents follow from the ratio to A4, key 69: each key is 100 cents and an octave is
// 1200.
TEST(NotePitch, KeysAndCentsAgainstA4) {
  struct Row {
    double hz;
    double a4;
    int key;
    double cents;
  };
  // 446 Hz against 440 is 1200·log2(446/440), about 23.4 cents above key 69. 452 Hz, at 46.6
  // cents, stays on key 69 because the next key is nearest only past 50. 261.63 Hz is key 60 when
  // A4 is 440, so a reference of 445 leaves it 19.6 cents flat.
  const Row rows[] = {
      {440.0, 440.0, 69, 0.0},    {82.4069, 440.0, 40, 0.0}, {73.4162, 440.0, 38, 0.0},
      {446.0, 440.0, 69, 23.4},   {432.0, 440.0, 69, -31.8}, {432.0, 432.0, 69, 0.0},
      {261.63, 445.0, 60, -19.6}, {466.16, 440.0, 70, 0.0},  {452.0, 440.0, 69, 46.6},
  };
  for (const Row& r : rows) {
    const NearestKey nearest = NearestKeyOf(r.hz, r.a4);
    EXPECT_EQ(nearest.key, r.key) << r.hz << " Hz at A4 " << r.a4;
    EXPECT_NEAR(nearest.cents, r.cents, 0.2) << r.hz << " Hz at A4 " << r.a4;
  }
  EXPECT_NEAR(KeyFrequency(40), 82.4069, 1e-3);
  EXPECT_NEAR(KeyFrequency(69, 430), 430.0, 1e-9);
  EXPECT_NEAR(CentsBetween(445, 440), 19.56, 0.01);
}

TEST(NotePitch, NamesKeysAsTheProgramWritesNotes) {
  EXPECT_EQ(KeyName(40, SiLetter::H), "E2");
  EXPECT_EQ(KeyName(59, SiLetter::H), "H3");
  EXPECT_EQ(KeyName(59, SiLetter::B), "B3");
  EXPECT_EQ(KeyName(66, SiLetter::H), "F#4");
  EXPECT_EQ(KeyName(60, SiLetter::H), "C4");
  // Notes count from 1 within the octave: 40 % 12 + 1 = 5, and 71 % 12 + 1 = 12.
  EXPECT_EQ(NoteOfKey(60), 1);   // До
  EXPECT_EQ(NoteOfKey(40), 5);   // Ми
  EXPECT_EQ(NoteOfKey(71), 12);  // Си
}

TEST(NotePitch, NearestStringOfEachGuitar) {
  struct Row {
    int strings;
    double key;  // fractional: a string out of tune
    int string;
  };
  // The nearer string wins by pitch: between keys 45 and 50 the border is 47.5, so 47.4 goes to
  // string 5 and 47.6 to string 4. Keys beyond the open strings, such as 80 or 36, stay with the
  // outermost string.
  const Row rows[] = {
      {6, 40, 6},   {6, 45, 5},   {6, 50, 4},   {6, 55, 3}, {6, 59, 2}, {6, 64, 1},
      {6, 39.2, 6}, {6, 47.4, 5}, {6, 47.6, 4}, {6, 80, 1}, {7, 38, 7}, {7, 43, 6},
      {7, 47, 5},   {7, 50, 4},   {7, 55, 3},   {7, 59, 2}, {7, 62, 1}, {7, 36, 7},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NearestString(KeyFrequency(r.key), r.strings), r.string)
        << "key " << r.key << " on " << r.strings << " strings";
  }
}

}  // namespace
}  // namespace velmora::listen
