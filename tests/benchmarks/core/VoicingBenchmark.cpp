// How long the fingering takes: a whole recalculation with its analysis, and one string click.
#include <benchmark/benchmark.h>

#include "core/ChordEngine.h"

namespace {

using enum velmora::ChordModeCode;
using enum velmora::ChordTypeCode;

// Sets up an engine with its chord already chosen; both benchmarks call it before their loops, so
// none of this is timed.
velmora::ChordEngine Started(int strings) {
  velmora::ChordEngine engine;
  engine.SetAutoSound(false);
  engine.SetStringCount(strings);
  engine.SetBassOnTonic(true);
  engine.LayoutFretboard();
  engine.ChooseChord({10, Minor, Ninth});  // a five-note chord
  return engine;
}

void BM_RecalcChord(benchmark::State& state) {
  auto engine = Started(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine.RecalcChord();
    // Using the result keeps the optimiser from dropping the work that produced it.
    benchmark::DoNotOptimize(engine.CurrentVerdict().absentText.data());
  }
}
BENCHMARK(BM_RecalcChord)->Arg(6)->Arg(7);

// One engine takes every click, so each iteration starts from the state the previous click left.
void BM_StrunClick(benchmark::State& state) {
  auto engine = Started(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine.StrunClick(3);
    benchmark::DoNotOptimize(engine.Fretboard().StringFret[3]);
  }
}
BENCHMARK(BM_StrunClick)->Arg(6)->Arg(7);

}  // namespace
