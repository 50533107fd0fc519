// How long naming what sounds takes: once per change of the board, inside the analysis.
#include <benchmark/benchmark.h>

#include "core/ChordNaming.h"
#include "core/FingeringText.h"

namespace {

void BM_NameChord(benchmark::State& state) {
  // A full six-string chord with two names, and a three-note one with an inversion.
  const char* shape = state.range(0) == 0 ? "x20232" : "x3424x";
  const auto notes = velmora::SoundingNotes(6, velmora::ParseFingering(shape, 6).StringFret);
  for (auto _ : state) {
    auto names = velmora::NameChord(notes);
    benchmark::DoNotOptimize(names.data());
  }
}
BENCHMARK(BM_NameChord)->Arg(0)->Arg(1);

}  // namespace
