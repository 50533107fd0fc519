// How long the whole ranked list of voicings takes: every selection the buttons
// offer (12 tonics, 3 modes, 12 types) on each guitar, and the longest single list.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/ChordFormulas.h"
#include "core/VoicingList.h"

namespace {

std::vector<velmora::Chord> EverySelection() {
  std::vector<velmora::Chord> chords;
  for (int tonic = 1; tonic <= 12; ++tonic) {
    for (const auto mode : {velmora::ChordModeCode::Major, velmora::ChordModeCode::Minor,
                            velmora::ChordModeCode::Dominant}) {
      for (const velmora::ChordTypeRow& row : velmora::ChordTypes()) {
        velmora::Chord chord;
        velmora::BuildChordNotes({static_cast<velmora::NoteNumber>(tonic), mode, row.type}, chord);
        chords.push_back(chord);
      }
    }
  }
  return chords;
}

// Arguments: strings, bass on the tonic. "per_chord" is the mean time of one list.
void BM_VoicingListEverySelection(benchmark::State& state) {
  const auto chords = EverySelection();
  const int strings = static_cast<int>(state.range(0));
  const bool bass = state.range(1) != 0;
  std::size_t voicings = 0;
  for (auto _ : state) {
    for (const auto& chord : chords) {
      auto list = velmora::VoicingList(chord, strings, bass);
      voicings += list.size();
      benchmark::DoNotOptimize(list.data());
    }
  }
  state.counters["per_chord"] = benchmark::Counter(
      static_cast<double>(chords.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["voicings"] = static_cast<double>(voicings) /
                               static_cast<double>(state.iterations()) /
                               static_cast<double>(chords.size());
}
BENCHMARK(BM_VoicingListEverySelection)
    ->ArgNames({"strings", "bass"})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({7, 0})
    ->Args({7, 1})
    ->Unit(benchmark::kMillisecond);

// The selection with the longest list on each guitar: the slowest single chord.
void BM_VoicingListLongest(benchmark::State& state) {
  const int strings = static_cast<int>(state.range(0));
  velmora::Chord longest;
  std::size_t most = 0;
  for (const auto& chord : EverySelection()) {
    if (const auto size = velmora::VoicingList(chord, strings, false).size(); size > most) {
      most = size;
      longest = chord;
    }
  }
  for (auto _ : state) {
    auto list = velmora::VoicingList(longest, strings, false);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["voicings"] = static_cast<double>(most);
}
BENCHMARK(BM_VoicingListLongest)->ArgName("strings")->Arg(6)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace
