/*
 * Wraps aubio's pitch and onset objects behind a table of functions looked up at run time. The
 * first constructor to run loads the library and fills the table, which every later call shares.
 * Each constructor builds its aubio objects in a local State and hands it over only when complete,
 * so a non-null state_ means that the table and all the objects exist. Process then copies one hop
 * into the input vector, runs the detector and reads the one-element output vector.
 */
#include "AubioDetectors.h"

#include <aubio/aubio.h>
#include <dlfcn.h>

#include <algorithm>
#include <type_traits>

namespace velmora::listen {

namespace {

// aubio is loaded when the first detector is made, not with the program: Debian builds it on
// ffmpeg, whose hundred or so libraries would otherwise load with every start (70 ms and 20 MB
// resident, see docs/PERFORMANCE.md) although most runs never listen. The functions the
// detectors call, from aubio's own library as its header declares them.
struct Aubio {
  // decltype does not evaluate its operand, so these lines take the exact signatures from the
  // header without making the program link against aubio.
  decltype(&new_fvec) newFvec = nullptr;
  decltype(&del_fvec) delFvec = nullptr;
  decltype(&new_aubio_pitch) newPitch = nullptr;
  decltype(&del_aubio_pitch) delPitch = nullptr;
  decltype(&aubio_pitch_set_unit) pitchSetUnit = nullptr;
  decltype(&aubio_pitch_set_silence) pitchSetSilence = nullptr;
  decltype(&aubio_pitch_do) pitchDo = nullptr;
  decltype(&aubio_pitch_get_confidence) pitchConfidence = nullptr;
  decltype(&new_aubio_onset) newOnset = nullptr;
  decltype(&del_aubio_onset) delOnset = nullptr;
  decltype(&aubio_onset_set_silence) onsetSetSilence = nullptr;
  decltype(&aubio_onset_set_minioi_ms) onsetSetMinGap = nullptr;
  decltype(&aubio_onset_do) onsetDo = nullptr;
  decltype(&aubio_onset_get_last) onsetLast = nullptr;
};

// Null when aubio cannot be loaded; the detectors are then not Valid().
const Aubio* LoadedAubio() {
  // The static initializer runs once, and threads that arrive meanwhile wait for it. A failure is
  // remembered as well: null stays the answer until the program ends, with no second attempt.
  static const Aubio* const loaded = []() -> const Aubio* {
    // The library of aubio 0.4, whose interface the header gives; kept loaded for good.
    void* library = ::dlopen("libaubio.so.5", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      return nullptr;
    }
    // Static because the returned pointer must outlive the lambda.
    static Aubio aubio;
    bool complete = true;
    const auto find = [library, &complete](auto& function, const char* name) {
      // The cast takes its type from the table's member, so nothing but the name string ties the
      // two together: a wrong name would still compile and be called with the wrong signature.
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
      // One absent function rejects the whole table, so callers test the table pointer and never a
      // single member.
      complete = complete && function != nullptr;
    };
    find(aubio.newFvec, "new_fvec");
    find(aubio.delFvec, "del_fvec");
    find(aubio.newPitch, "new_aubio_pitch");
    find(aubio.delPitch, "del_aubio_pitch");
    find(aubio.pitchSetUnit, "aubio_pitch_set_unit");
    find(aubio.pitchSetSilence, "aubio_pitch_set_silence");
    find(aubio.pitchDo, "aubio_pitch_do");
    find(aubio.pitchConfidence, "aubio_pitch_get_confidence");
    find(aubio.newOnset, "new_aubio_onset");
    find(aubio.delOnset, "del_aubio_onset");
    find(aubio.onsetSetSilence, "aubio_onset_set_silence");
    find(aubio.onsetSetMinGap, "aubio_onset_set_minioi_ms");
    find(aubio.onsetDo, "aubio_onset_do");
    find(aubio.onsetLast, "aubio_onset_get_last");
    return complete ? &aubio : nullptr;
  }();
  return loaded;
}

// unique_ptr skips the deleter for null, and a non-null vector can only have come from a loaded
// table, so the table needs no check here.
struct FvecDeleter {
  void operator()(fvec_t* v) const { LoadedAubio()->delFvec(v); }
};
using Fvec = std::unique_ptr<fvec_t, FvecDeleter>;

// Fills the whole vector whatever the span's length: 300 samples for 512 places leave 212 zeros
// instead of the previous hop's tail, and samples beyond the vector's length are dropped.
void CopyIn(fvec_t* into, std::span<const float> from) {
  const auto n = std::min<std::size_t>(into->length, from.size());
  std::copy_n(from.begin(), n, into->data);
  std::fill(into->data + n, into->data + into->length, 0.0F);
}

}  // namespace

struct PitchDetector::State {
  struct Deleter {
    void operator()(aubio_pitch_t* p) const { LoadedAubio()->delPitch(p); }
  };
  std::unique_ptr<aubio_pitch_t, Deleter> pitch;
  Fvec in;
  Fvec out;
};

PitchDetector::PitchDetector(unsigned sampleRate, AnalysisSizes sizes, double silenceDb)
    : hop_(sizes.hop) {
  const Aubio* aubio = LoadedAubio();
  if (aubio == nullptr) {
    return;
  }
  auto state = std::make_unique<State>();
  state->pitch.reset(aubio->newPitch("yinfast", sizes.buffer, sizes.hop, sampleRate));
  state->in.reset(aubio->newFvec(sizes.hop));
  state->out.reset(aubio->newFvec(1));
  // Leaving here destroys the local state, which frees whichever of the three were made.
  if (!state->pitch || !state->in || !state->out) {
    return;
  }
  aubio->pitchSetUnit(state->pitch.get(), "Hz");
  aubio->pitchSetSilence(state->pitch.get(), static_cast<smpl_t>(silenceDb));
  state_ = std::move(state);
}

PitchDetector::~PitchDetector() = default;

PitchFrame PitchDetector::Process(std::span<const float> hop) {
  if (!state_) {
    return {};
  }
  CopyIn(state_->in.get(), hop);
  const Aubio* aubio = LoadedAubio();
  aubio->pitchDo(state_->pitch.get(), state_->in.get(), state_->out.get());
  // The confidence belongs to the latest pitchDo, so it is read after that call.
  return {state_->out->data[0], aubio->pitchConfidence(state_->pitch.get())};
}

struct OnsetDetector::State {
  struct Deleter {
    void operator()(aubio_onset_t* o) const { LoadedAubio()->delOnset(o); }
  };
  std::unique_ptr<aubio_onset_t, Deleter> onset;
  Fvec in;
  Fvec out;
};

OnsetDetector::OnsetDetector(unsigned sampleRate, AnalysisSizes sizes, double silenceDb,
                             double minGapMs)
    : hop_(sizes.hop) {
  const Aubio* aubio = LoadedAubio();
  if (aubio == nullptr) {
    return;
  }
  auto state = std::make_unique<State>();
  state->onset.reset(aubio->newOnset("hfc", sizes.buffer, sizes.hop, sampleRate));
  state->in.reset(aubio->newFvec(sizes.hop));
  state->out.reset(aubio->newFvec(1));
  if (!state->onset || !state->in || !state->out) {
    return;
  }
  aubio->onsetSetSilence(state->onset.get(), static_cast<smpl_t>(silenceDb));
  aubio->onsetSetMinGap(state->onset.get(), static_cast<smpl_t>(minGapMs));
  // Handed over last, after the settings, so Valid() never reports a half-prepared detector.
  state_ = std::move(state);
}

OnsetDetector::~OnsetDetector() = default;

bool OnsetDetector::Process(std::span<const float> hop) {
  if (!state_) {
    return false;
  }
  CopyIn(state_->in.get(), hop);
  LoadedAubio()->onsetDo(state_->onset.get(), state_->in.get(), state_->out.get());
  // The output is zero for a hop without an onset; any other value counts as one.
  return state_->out->data[0] != 0;
}

// 0 is also the answer without a detector, so the number means something only after Process has
// returned true.
long OnsetDetector::LastOnset() const {
  return state_ ? static_cast<long>(LoadedAubio()->onsetLast(state_->onset.get())) : 0;
}

}  // namespace velmora::listen
