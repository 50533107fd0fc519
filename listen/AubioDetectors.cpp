#include "AubioDetectors.h"

#include <aubio/aubio.h>

#include <algorithm>

namespace velmora::listen {

namespace {

struct FvecDeleter {
  void operator()(fvec_t* v) const { del_fvec(v); }
};
using Fvec = std::unique_ptr<fvec_t, FvecDeleter>;

void CopyIn(fvec_t* into, std::span<const float> from) {
  const auto n = std::min<std::size_t>(into->length, from.size());
  std::copy_n(from.begin(), n, into->data);
  std::fill(into->data + n, into->data + into->length, 0.0F);
}

}  // namespace

struct PitchDetector::State {
  struct Deleter {
    void operator()(aubio_pitch_t* p) const { del_aubio_pitch(p); }
  };
  std::unique_ptr<aubio_pitch_t, Deleter> pitch;
  Fvec in;
  Fvec out;
};

PitchDetector::PitchDetector(unsigned sampleRate, AnalysisSizes sizes, double silenceDb)
    : hop_(sizes.hop) {
  auto state = std::make_unique<State>();
  state->pitch.reset(new_aubio_pitch("yinfast", sizes.buffer, sizes.hop, sampleRate));
  state->in.reset(new_fvec(sizes.hop));
  state->out.reset(new_fvec(1));
  if (!state->pitch || !state->in || !state->out) {
    return;
  }
  aubio_pitch_set_unit(state->pitch.get(), "Hz");
  aubio_pitch_set_silence(state->pitch.get(), static_cast<smpl_t>(silenceDb));
  state_ = std::move(state);
}

PitchDetector::~PitchDetector() = default;

PitchFrame PitchDetector::Process(std::span<const float> hop) {
  if (!state_) {
    return {};
  }
  CopyIn(state_->in.get(), hop);
  aubio_pitch_do(state_->pitch.get(), state_->in.get(), state_->out.get());
  return {state_->out->data[0], aubio_pitch_get_confidence(state_->pitch.get())};
}

struct OnsetDetector::State {
  struct Deleter {
    void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
  };
  std::unique_ptr<aubio_onset_t, Deleter> onset;
  Fvec in;
  Fvec out;
};

OnsetDetector::OnsetDetector(unsigned sampleRate, AnalysisSizes sizes, double silenceDb,
                             double minGapMs)
    : hop_(sizes.hop) {
  auto state = std::make_unique<State>();
  state->onset.reset(new_aubio_onset("hfc", sizes.buffer, sizes.hop, sampleRate));
  state->in.reset(new_fvec(sizes.hop));
  state->out.reset(new_fvec(1));
  if (!state->onset || !state->in || !state->out) {
    return;
  }
  aubio_onset_set_silence(state->onset.get(), static_cast<smpl_t>(silenceDb));
  aubio_onset_set_minioi_ms(state->onset.get(), static_cast<smpl_t>(minGapMs));
  state_ = std::move(state);
}

OnsetDetector::~OnsetDetector() = default;

bool OnsetDetector::Process(std::span<const float> hop) {
  if (!state_) {
    return false;
  }
  CopyIn(state_->in.get(), hop);
  aubio_onset_do(state_->onset.get(), state_->in.get(), state_->out.get());
  return state_->out->data[0] != 0;
}

long OnsetDetector::LastOnset() const {
  return state_ ? static_cast<long>(aubio_onset_get_last(state_->onset.get())) : 0;
}

}  // namespace velmora::listen
