/*
 * Checks the candidate list for SoundFonts, the choice among candidates, and the decision to load
 * samples on demand. The first test builds its expected list by asking FluidSynth itself, so it
 * depends on no particular build of the library. The other two are table-driven: each row lays out
 * files and links in its own temporary folder, calls the function under test on paths there, and
 * compares the result with the row's expectation.
 */
#include "sound/fluidsynth/SoundFontLocator.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using testing::TempFolder;

// The library's default may be empty or may equal one of the fixed paths, and a path must not be
// listed twice. With the sf2 path as default, the list is that path and then the sf3 one, two
// entries; with a different non-empty default it has three.
TEST(DefaultSoundFontCandidates, LibraryDefaultFirstThenTheTwoDebianAlternatives) {
  fluid_settings_t* settings = new_fluid_settings();
  ASSERT_NE(settings, nullptr);
  char* value = nullptr;
  ASSERT_EQ(fluid_settings_dupstr(settings, "synth.default-soundfont", &value), FLUID_OK);
  // The path takes its own copy of the text, so the library's string can be freed right after. A
  // null value becomes an empty path, which is left out below.
  const std::filesystem::path libraryDefault = value != nullptr ? value : "";
  fluid_free(value);
  delete_fluid_settings(settings);

  std::vector<std::filesystem::path> expected;
  if (!libraryDefault.empty()) {
    expected.push_back(libraryDefault);
  }
  for (const char* path :
       {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
    if (path != libraryDefault) {
      expected.emplace_back(path);
    }
  }
  EXPECT_EQ(DefaultSoundFontCandidates(), expected);
}

// ---- Which candidate is found: a row's name says what would be wrong if it failed --------

enum class Kind { File, Directory, DanglingLink, LinkToFile };

struct Entry {
  std::string name;
  Kind kind;
};

struct FindRow {
  std::string name;
  std::vector<Entry> present;
  std::vector<std::string> candidates;
  std::string expected;  // empty: none found
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FindRow.
void PrintTo(const FindRow& row, std::ostream* os) {
  *os << row.name;
}

class FindSoundFontTable : public ::testing::TestWithParam<FindRow> {};

TEST_P(FindSoundFontTable, Finds) {
  TempFolder dir;
  for (const auto& entry : GetParam().present) {
    const auto path = dir.Path() / entry.name;
    switch (entry.kind) {
      case Kind::File:
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the search runs.
        std::ofstream(path) << "RIFF";
        break;
      case Kind::Directory:
        std::filesystem::create_directory(path);
        break;
      case Kind::DanglingLink:
        // Nothing creates nowhere.sf2, so the link exists but leads to no file.
        std::filesystem::create_symlink(dir.Path() / "nowhere.sf2", path);
        break;
      case Kind::LinkToFile:
        std::ofstream(dir.Path() / "target.sf2") << "RIFF";
        std::filesystem::create_symlink(dir.Path() / "target.sf2", path);
        break;
    }
  }
  std::vector<std::filesystem::path> candidates;
  for (const auto& name : GetParam().candidates) {
    candidates.push_back(dir.Path() / name);
  }
  const auto found = FindSoundFont(candidates);
  if (GetParam().expected.empty()) {
    EXPECT_FALSE(found.has_value());
  } else {
    ASSERT_TRUE(found.has_value());
    // For a link, the path expected back is the link's own, a.sf2, and not its target.sf2.
    EXPECT_EQ(*found, dir.Path() / GetParam().expected);
  }
}

// Row names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FindSoundFontTable,
    ::testing::Values(
        FindRow{"FirstCandidateNotPreferred",
                {{"a.sf2", Kind::File}, {"b.sf3", Kind::File}},
                {"a.sf2", "b.sf3"},
                "a.sf2"},
        FindRow{"MissingCandidateNotSkipped", {{"b.sf3", Kind::File}}, {"a.sf2", "b.sf3"}, "b.sf3"},
        FindRow{"DirectoryTakenForASoundFont",
                {{"a.sf2", Kind::Directory}, {"b.sf3", Kind::File}},
                {"a.sf2", "b.sf3"},
                "b.sf3"},
        FindRow{"DanglingAlternativeTaken",
                {{"a.sf2", Kind::DanglingLink}, {"b.sf3", Kind::File}},
                {"a.sf2", "b.sf3"},
                "b.sf3"},
        FindRow{"AlternativeLinkNotFollowed", {{"a.sf2", Kind::LinkToFile}}, {"a.sf2"}, "a.sf2"},
        FindRow{"SomethingFoundWhereNothingIs", {}, {"a.sf2", "b.sf3"}, ""},
        FindRow{"NoCandidatesFindsSomething", {{"a.sf2", Kind::File}}, {}, ""}),
    [](const auto& row) { return row.param.name; });

// ---- Whether samples are loaded on demand -------------------------------------------------

struct LoadingRow {
  std::string name;
  std::string file;  // the file itself
  std::string link;  // a link to it, if not empty; the decision is asked of the link
  bool expected;
};

void PrintTo(const LoadingRow& row, std::ostream* os) {
  *os << row.name;
}

class DynamicLoadingTable : public ::testing::TestWithParam<LoadingRow> {};

// Every file has the same four bytes, so only names can tell the rows apart. Where gm.sf2 is
// reached through default-GM.sf3 the answer must be true, as for gm.sf2 itself: the target's
// extension decides, not the link's.
TEST_P(DynamicLoadingTable, Decides) {
  TempFolder dir;
  const auto file = dir.Path() / GetParam().file;
  std::ofstream(file) << "RIFF";
  auto asked = file;
  if (!GetParam().link.empty()) {
    asked = dir.Path() / GetParam().link;
    std::filesystem::create_symlink(file, asked);
  }
  EXPECT_EQ(UseDynamicSampleLoading(asked), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DynamicLoadingTable,
    ::testing::Values(LoadingRow{"Sf2LoadedWhole", "gm.sf2", "", true},
                      LoadingRow{"Sf3LoadedOnDemand", "gm.sf3", "", false},
                      LoadingRow{"UpperCaseSf3LoadedOnDemand", "GM.SF3", "", false},
                      LoadingRow{"Sf3LinkToSf2LoadedWhole", "gm.sf2", "default-GM.sf3", true},
                      LoadingRow{"Sf2LinkToSf3LoadedOnDemand", "gm.sf3", "default-GM.sf2", false}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace velmora
