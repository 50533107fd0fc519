#include "SoundSession.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace velmora {

// Between the owner and the session's thread: the jobs for the thread, the time of the next
// attempt in the background, and the way back to the owner, cut once the owner has gone.
class SoundSession::Mailbox {
 public:
  enum class Job { Attempt, Close };
  struct Next {
    Job job = Job::Attempt;
    bool background = false;
  };

  explicit Mailbox(std::function<void(Report)> report) : report_(std::move(report)) {}

  void Push(Job job) {
    {
      const std::scoped_lock lock(lock_);
      if (job == Job::Close) {
        retryAt_.reset();
      }
      jobs_.push_back(job);
    }
    wake_.notify_all();
  }

  void ScheduleAttempt(Clock::time_point at) {
    {
      const std::scoped_lock lock(lock_);
      retryAt_ = at;
    }
    wake_.notify_all();
  }

  void CancelAttempt() {
    const std::scoped_lock lock(lock_);
    retryAt_.reset();
  }

  // On the session's thread: the next job, waiting for it as long as it takes.
  Next Wait() {
    std::unique_lock lock(lock_);
    for (;;) {
      if (!jobs_.empty()) {
        const Job job = jobs_.front();
        jobs_.pop_front();
        return {job, false};
      }
      if (!retryAt_) {
        wake_.wait(lock);
      } else if (Clock::now() >= *retryAt_) {
        retryAt_.reset();
        return {Job::Attempt, true};
      } else {
        wake_.wait_until(lock, *retryAt_);
      }
    }
  }

  // From any thread. The report is posted while the lock is held, so Detach never returns
  // while a report to a departing owner is on its way.
  void Tell(Report report) {
    const std::scoped_lock lock(lock_);
    if (report == Report::Lost) {
      lost_ = true;
    }
    if (report_) {
      report_(report);
    }
  }

  // Whether the output was lost since the last time this was asked.
  bool TakeLost() {
    const std::scoped_lock lock(lock_);
    return std::exchange(lost_, false);
  }

  void MarkClosed() {
    {
      const std::scoped_lock lock(lock_);
      closed_ = true;
    }
    wake_.notify_all();
  }

  bool WaitClosed(Clock::time_point deadline) {
    std::unique_lock lock(lock_);
    return wake_.wait_until(lock, deadline, [this] { return closed_; });
  }

  void Detach() {
    const std::scoped_lock lock(lock_);
    report_ = nullptr;
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::optional<Clock::time_point> retryAt_;
  std::function<void(Report)> report_;
  bool lost_ = false;
  bool closed_ = false;
};

SoundSession::SoundSession(std::unique_ptr<MidiOutput> output, Post post,
                           SoundSessionOptions options)
    : options_(options) {
  mailbox_ = std::make_shared<Mailbox>(
      [post = std::move(post), alive = std::weak_ptr<char>(alive_), this](Report report) {
        post([alive, this, report] {
          if (!alive.expired()) {
            Handle(report);
          }
        });
      });
  // The output's thread holds only the mailbox, never the chain that owns the output itself.
  output->SetLostHandler([mailbox = std::weak_ptr<Mailbox>(mailbox_)] {
    if (const auto box = mailbox.lock()) {
      box->Tell(Report::Lost);
    }
  });
  chain_ = std::make_shared<Chain>(std::move(output));
  thread_ = std::thread(Run, chain_, mailbox_);
}

SoundSession::~SoundSession() {
  Close();
}

void SoundSession::Run(const std::shared_ptr<Chain>& chain,
                       const std::shared_ptr<Mailbox>& mailbox) {
  for (;;) {
    const Mailbox::Next next = mailbox->Wait();
    if (next.job == Mailbox::Job::Close) {
      // No note may reach a closed output: every worker ends before the output closes.
      chain->chords.Shutdown();
      if (chain->midi.MidiOpened()) {
        chain->midi.MidiClose();
      }
      mailbox->MarkClosed();
      return;
    }
    if (next.background) {
      mailbox->Tell(Report::AttemptStarted);
    }
    // An output whose server went away is still open: it is closed before it is opened again.
    if (mailbox->TakeLost() && chain->midi.MidiOpened()) {
      chain->midi.MidiClose();
    }
    const bool opened = chain->midi.MidiOpen(chain->player);
    mailbox->Tell(opened ? Report::Opened : Report::OpenFailed);
  }
}

void SoundSession::Open() {
  if (started_ || closed_) {
    return;
  }
  started_ = true;
  RequestAttempt();
}

void SoundSession::RequestAttempt() {
  ++attemptsUnderWay_;
  mailbox_->Push(Mailbox::Job::Attempt);
}

void SoundSession::PlayChord(int stringCount, const PerString<std::uint8_t>& stringFret,
                             bool arpeggioMode, std::uint8_t voiceProgram) {
  if (closed_) {
    return;
  }
  if (state_ == SoundState::Playing) {
    chain_->chords.PlayChord(stringCount, stringFret, arpeggioMode, voiceProgram);
    return;
  }
  const Chord chord{stringCount, stringFret, arpeggioMode, voiceProgram};
  // Before the first attempt (the window is not shown yet) and while one is under way the
  // chord waits; one asked for since takes its place.
  if (!started_ || attemptsUnderWay_ > 0) {
    pending_ = chord;
    return;
  }
  // No sound, and the last attempt failed so lately that another would fail too.
  if (Clock::now() - lastFailure_ < RetryDelay()) {
    return;
  }
  pending_ = chord;
  RequestAttempt();
}

void SoundSession::Reset() {
  if (!closed_ && state_ == SoundState::Playing) {
    chain_->midi.MidiReset();
  }
}

CloseOutcome SoundSession::Close() {
  if (closed_) {
    return closeOutcome_;
  }
  closed_ = true;
  pending_.reset();
  mailbox_->Push(Mailbox::Job::Close);
  if (mailbox_->WaitClosed(Clock::now() + options_.closeDeadline)) {
    thread_.join();
    closeOutcome_ = CloseOutcome::Closed;
  } else {
    // Whatever holds the session's thread (a sound server that does not answer, a driver that
    // waits for it) may hold it for good: it is left to finish on its own with what it uses.
    mailbox_->Detach();
    thread_.detach();
    closeOutcome_ = CloseOutcome::Abandoned;
  }
  return closeOutcome_;
}

void SoundSession::Handle(Report report) {
  if (closed_) {
    return;
  }
  switch (report) {
    case Report::AttemptStarted:
      ++attemptsUnderWay_;
      break;
    case Report::Opened:
      AttemptFinished(true);
      break;
    case Report::OpenFailed:
      AttemptFinished(false);
      break;
    case Report::Lost:
      OutputLost();
      break;
  }
}

void SoundSession::AttemptFinished(bool opened) {
  attemptsUnderWay_ = std::max(attemptsUnderWay_ - 1, 0);
  if (opened) {
    failures_ = 0;
    lost_ = false;
    mailbox_->CancelAttempt();
    SetState(SoundState::Playing);
    if (const auto chord = std::exchange(pending_, std::nullopt)) {
      chain_->chords.PlayChord(chord->stringCount, chord->stringFret, chord->arpeggioMode,
                               chord->voiceProgram);
    }
    return;
  }
  if (state_ == SoundState::Playing) {
    return;  // an attempt that crossed a successful one
  }
  ++failures_;
  lastFailure_ = Clock::now();
  if (attemptsUnderWay_ == 0) {
    pending_.reset();
  }
  SetState(SoundState::Silent);
  if (lost_) {
    mailbox_->ScheduleAttempt(lastFailure_ + RetryDelay());
  }
}

void SoundSession::OutputLost() {
  if (state_ != SoundState::Playing) {
    return;
  }
  lost_ = true;
  failures_ = 0;
  SetState(SoundState::Silent);
  mailbox_->ScheduleAttempt(Clock::now() + options_.firstRetryDelay);
}

void SoundSession::SetState(SoundState state) {
  if (state == state_) {
    return;
  }
  state_ = state;
  if (stateHook_) {
    stateHook_(state_);
  }
}

std::chrono::milliseconds SoundSession::RetryDelay() const {
  if (failures_ == 0) {
    return std::chrono::milliseconds{0};
  }
  auto delay = options_.firstRetryDelay;
  for (int i = 1; i < failures_ && delay < options_.longestRetryDelay; ++i) {
    delay *= 2;
  }
  return std::min(delay, options_.longestRetryDelay);
}

}  // namespace velmora
