// The output's whole life in a running program. It is opened on a thread of the session's own,
// so that nothing the synthesiser or the sound server does can hold up the caller; a chord asked
// for before the output is ready plays once it is, the latest one only; an output whose sound
// server went away is opened again on the next chord, and in the background less and less
// often; and it is closed on that thread too, waited for only up to a deadline.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "ChordPlayer.h"
#include "MIDIseq.h"
#include "MidiOutput.h"
#include "core/Tuning.h"

namespace velmora {

enum class SoundState {
  Opening,  // the first attempt to open is under way
  Playing,  // the output is open and plays
  Silent,   // no output: the last attempt failed, or the sound server went away
};

struct SoundSessionOptions {
  // How long Close waits for the playback workers to stop and the output to close. Past it the
  // program goes on (and may end) without them.
  std::chrono::milliseconds closeDeadline{500};
  // After a failed attempt a chord opens again only once this has passed; each further
  // failure doubles it, up to the longest. An output that was lost is also tried again in the
  // background on the same schedule, so that the sound comes back by itself.
  std::chrono::milliseconds firstRetryDelay{500};
  std::chrono::milliseconds longestRetryDelay{10'000};
};

enum class CloseOutcome {
  Closed,     // the workers stopped and the output closed within the deadline
  Abandoned,  // they did not; the session's thread is left to finish on its own
};

// Everything here runs on the thread that made the session (the owner's), except what the
// session does on its own thread; it calls back into the owner only through `post`.
class SoundSession {
 public:
  // Runs a task later on the owner's thread, as an event loop does. It may be called from any
  // thread; a task posted after the session has gone finds that out and does nothing.
  using Post = std::function<void(std::function<void()>)>;

  SoundSession(std::unique_ptr<MidiOutput> output, Post post, SoundSessionOptions options = {});
  SoundSession(const SoundSession&) = delete;
  SoundSession& operator=(const SoundSession&) = delete;
  // Closes the session if it was not closed.
  ~SoundSession();

  // Called on the owner's thread each time the state changes.
  void SetStateHook(std::function<void(SoundState)> hook) { stateHook_ = std::move(hook); }
  // Starts the first attempt to open. Until then nothing touches the output.
  void Open();
  [[nodiscard]] SoundState State() const { return state_; }

  // Plays at once while the output plays. Otherwise the chord waits for the attempt under way,
  // or starts one if the last failure is long enough ago, and plays if that attempt opens the
  // output; a later chord takes its place.
  void PlayChord(int stringCount, const PerString<std::uint8_t>& stringFret, bool arpeggioMode,
                 std::uint8_t voiceProgram);
  // Silences every note, while the output plays.
  void Reset();

  // Stops the playback workers and closes the output on the session's thread, and waits for
  // that up to the deadline. Nothing is played after it.
  CloseOutcome Close();
  [[nodiscard]] bool Closed() const { return closed_; }
  // True once a Close has given up waiting.
  [[nodiscard]] bool Abandoned() const {
    return closed_ && closeOutcome_ == CloseOutcome::Abandoned;
  }

  [[nodiscard]] MidiSeq& Midi() { return chain_->midi; }
  [[nodiscard]] const MidiSeq& Midi() const { return chain_->midi; }
  [[nodiscard]] TMidiPlayer& Player() { return chain_->player; }
  [[nodiscard]] ChordPlayer& Chords() { return chain_->chords; }

 private:
  // What the session's thread uses. When a close is abandoned that thread keeps it alive, so
  // that whatever it was stuck in finds its objects still there if it ever returns.
  struct Chain {
    explicit Chain(std::unique_ptr<MidiOutput> output) : midi(std::move(output)) {}
    MidiSeq midi;
    TMidiPlayer player;
    ChordPlayer chords{midi, player};
  };
  class Mailbox;
  struct Chord {
    int stringCount = 6;
    PerString<std::uint8_t> stringFret{};
    bool arpeggioMode = false;
    std::uint8_t voiceProgram = 25;
  };
  using Clock = std::chrono::steady_clock;

  static void Run(const std::shared_ptr<Chain>& chain, const std::shared_ptr<Mailbox>& mailbox);
  void RequestAttempt();
  // What the session's thread and the output report, handled on the owner's thread.
  enum class Report { AttemptStarted, Opened, OpenFailed, Lost };
  void Handle(Report report);
  void AttemptFinished(bool opened);
  void OutputLost();
  void SetState(SoundState state);
  [[nodiscard]] std::chrono::milliseconds RetryDelay() const;

  const SoundSessionOptions options_;
  std::shared_ptr<Chain> chain_;
  std::shared_ptr<Mailbox> mailbox_;
  std::thread thread_;
  // Tasks posted to the owner hold it weakly: once it is gone they do nothing.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::function<void(SoundState)> stateHook_;

  // The owner's view; only the owner's thread reads or writes these.
  SoundState state_ = SoundState::Opening;
  bool started_ = false;
  bool closed_ = false;
  CloseOutcome closeOutcome_ = CloseOutcome::Closed;
  bool lost_ = false;
  int attemptsUnderWay_ = 0;
  int failures_ = 0;
  Clock::time_point lastFailure_;
  std::optional<Chord> pending_;
};

}  // namespace velmora
