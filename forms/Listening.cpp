/*
 * Decides when to record and carries the results to the windows. A short-lived thread asks for the
 * sources and posts its answer back to this object's thread; while recording, the capture's
 * callback feeds the listener, and a timer here collects what it found. Changes to the tuner, the
 * awaited strum or the availability go through UpdateRecording, which starts or stops the capture
 * to match.
 */
#include "forms/Listening.h"

#include <QLoggingCategory>
#include <algorithm>

#include "listen/ChordCheck.h"

namespace velmora {

namespace {

// Shown with QT_LOGGING_RULES="velmora.listen.info=true".
Q_LOGGING_CATEGORY(lcListen, "velmora.listen", QtWarningMsg)

// The readings reach the windows about 30 times a second.
constexpr int kPollMs = 30;

bool Offers(const CaptureAvailability& availability, const std::string& name) {
  return std::any_of(availability.sources.begin(), availability.sources.end(),
                     [&name](const CaptureSource& s) { return s.name == name; });
}

}  // namespace

QString CaptureProblemText(CaptureProblem problem) {
  switch (problem) {
    case CaptureProblem::None:
      return {};
    case CaptureProblem::NoServer:
      return QStringLiteral("Звуковой сервер не отвечает: слушать гитару не через что");
    case CaptureProblem::NoSource:
      return QStringLiteral("Нет источника звука: подключите микрофон или линейный вход");
    case CaptureProblem::AccessRefused:
      return QStringLiteral("Запись звука запрещена: разрешите программе доступ к микрофону");
    case CaptureProblem::Failed:
      break;
  }
  return QStringLiteral("Запись звука не удалась");
}

Listening::Listening(QObject* parent, std::string server)
    : QObject(parent),
      capture_(std::make_unique<PulseCapture>(std::move(server))),
      reason_(QStringLiteral("Поиск источника звука…")) {
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &Listening::Poll);
  strumDeadline_.setSingleShot(true);
  // The wait is cancelled before the signal, so a slot already sees WaitingForStrum() false and
  // may start a new wait.
  connect(&strumDeadline_, &QTimer::timeout, this, [this] {
    CancelStrum();
    emit checkTimedOut();
  });
  Requery();
}

Listening::~Listening() {
  // The query thread uses capture_ and this object, so it must end before either goes; closing
  // waits for a query still running.
  if (query_.joinable()) {
    query_.join();
  }
  capture_->Stop();
}

void Listening::Requery() {
  if (querying_) {
    return;
  }
  // Assigning to a std::thread that is still joinable would terminate the program.
  if (query_.joinable()) {
    query_.join();
  }
  querying_ = true;
  // The capture is not touched from this thread until the answer has come back.
  query_ = std::thread([this] {
    const CaptureAvailability availability = capture_->Query();
    QMetaObject::invokeMethod(
        this, [this, availability] { ApplyAvailability(availability); }, Qt::QueuedConnection);
  });
}

void Listening::ApplyAvailability(const CaptureAvailability& availability) {
  // Posting this call was the thread's last act, so the join hardly waits.
  if (query_.joinable()) {
    query_.join();
  }
  querying_ = false;
  availability_ = availability;
  // A chosen source that is absent gives way to ChooseInput's pick, but chosen_ keeps its name, so
  // a later query that lists it returns to it.
  const bool chosenThere = !chosen_.empty() && Offers(availability, chosen_);
  source_ = chosenThere ? chosen_ : ChooseInput(availability);
  CaptureProblem problem = availability.problem;
  if (chosenThere && problem == CaptureProblem::NoSource) {
    problem = CaptureProblem::None;
  }
  available_ = problem == CaptureProblem::None && !source_.empty();
  reason_ = CaptureProblemText(problem);
  if (!available_) {
    qCInfo(lcListen) << reason_ << availability.detail.c_str();
  }
  emit availabilityChanged();
  UpdateRecording();
}

void Listening::ChooseSource(const std::string& name) {
  // Both are compared because source_ may be a stand-by while the chosen one is absent.
  if (name == chosen_ && name == source_) {
    return;
  }
  chosen_ = name;
  if (!Offers(availability_, name)) {
    return;
  }
  source_ = name;
  available_ = true;
  reason_.clear();
  // UpdateRecording compares only on and off, so without this stop a running recording would stay
  // on the old source.
  if (recording_) {
    StopRecording();
  }
  emit availabilityChanged();
  UpdateRecording();
}

void Listening::StartTuner() {
  tunerOn_ = true;
  UpdateRecording();
}

void Listening::StopTuner() {
  tunerOn_ = false;
  UpdateRecording();
}

listen::LiveListener& Listening::Listener() {
  // Made when first needed: its detectors load aubio, which a start need not wait for.
  if (!listener_) {
    listener_ = std::make_unique<listen::LiveListener>(
        kSampleRate, listen::ChordChecker(kSampleRate).StrumSamples());
  }
  return *listener_;
}

void Listening::ListenForStrum(double seconds) {
  strumWanted_ = true;
  // This arming serves when the tuner is already recording, as UpdateRecording then returns early.
  // The deadline, 2500 ms for 2.5 seconds, runs even if no recording can start, so the caller
  // still gets checkTimedOut.
  Listener().ArmStrum();
  strumDeadline_.start(static_cast<int>(seconds * 1000));
  UpdateRecording();
}

void Listening::CancelStrum() {
  strumWanted_ = false;
  strumDeadline_.stop();
  UpdateRecording();
}

void Listening::UpdateRecording() {
  const bool wanted = (tunerOn_ || strumWanted_) && available_ && !querying_;
  if (wanted == recording_) {
    return;
  }
  if (!wanted) {
    StopRecording();
    return;
  }
  // The listener is fed only while recording, so it may be reset between recordings.
  listen::LiveListener* listener = &Listener();
  listener->Reset();
  // ListenForStrum armed the listener before the Reset above, so it is armed again.
  if (strumWanted_) {
    listener->ArmStrum();
  }
  std::string detail;
  // The callback holds a plain pointer to the listener. Members are destroyed in reverse order,
  // listener_ before capture_, which is why the destructor stops the capture first.
  const CaptureProblem problem = capture_->Start(
      source_, kSampleRate, [listener](std::span<const float> samples) { listener->Feed(samples); },
      &detail);
  if (problem != CaptureProblem::None) {
    qCInfo(lcListen) << "the recording from" << source_.c_str() << "failed:" << detail.c_str();
    // With available_ false, further calls do not retry until a query or a chosen source sets it
    // again.
    available_ = false;
    reason_ = CaptureProblemText(problem);
    emit availabilityChanged();
    return;
  }
  recording_ = true;
  poll_.start();
}

void Listening::StopRecording() {
  capture_->Stop();
  poll_.stop();
  recording_ = false;
}

void Listening::Poll() {
  if (capture_->Lost()) {
    qCInfo(lcListen) << "the recording ended by itself";
    StopRecording();
    // tunerOn_ and strumWanted_ stay as they are, so the recording resumes by itself if the new
    // query finds a source.
    available_ = false;
    Requery();
    return;
  }
  listen::PitchReading reading;
  bool any = false;
  listen::PitchReading latest;
  // The queue is emptied even with the tuner off; of several readings since the last tick only the
  // newest is reported.
  while (listener_->PopReading(reading)) {
    latest = reading;
    any = true;
  }
  if (any && tunerOn_) {
    emit tunerReading(latest.valid ? latest.hz : 0.0);
  }
  const std::span<const float> strum = listener_->ReadyStrum();
  if (!strum.empty()) {
    // The audio is copied before ReleaseStrum gives the listener its buffer back.
    const std::vector<float> audio(strum.begin(), strum.end());
    listener_->ReleaseStrum();
    // A strum completed after CancelStrum is released but not reported. Otherwise the state is
    // settled before the signal, so a slot can call ListenForStrum again.
    if (strumWanted_) {
      strumWanted_ = false;
      strumDeadline_.stop();
      UpdateRecording();
      emit strumHeard(audio);
    }
  }
}

}  // namespace velmora
