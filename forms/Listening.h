// What the windows listen through: the capture from the sound server, the tuner and onset
// detection on the capture's thread, and what reaches the user-interface thread from there
// (the tuner's readings, a strum's audio). It records only while the tuner window is open or a
// chord check waits for a strum, and tells whether there is anything to listen to, and why not.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "listen/LiveListener.h"
#include "sound/capture/PulseCapture.h"

namespace velmora {

class Listening : public QObject {
  Q_OBJECT

 public:
  static constexpr unsigned kSampleRate = 44100;

  // Asks the server for its sources at once, on a thread of its own; availabilityChanged
  // follows. `server` empty: the desktop's.
  explicit Listening(QObject* parent = nullptr, std::string server = {});
  ~Listening() override;
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;

  // Whether anything can be listened to; when not, Reason() says why, for a tooltip.
  [[nodiscard]] bool Available() const { return available_; }
  [[nodiscard]] const QString& Reason() const { return reason_; }
  [[nodiscard]] const std::vector<CaptureSource>& Sources() const { return availability_.sources; }
  // The source listened to: the user's choice, else the desktop's input.
  [[nodiscard]] const std::string& Source() const { return source_; }
  void ChooseSource(const std::string& name);
  // Asks the server again (a source plugged in, a server started).
  void Requery();

  // The tuner window holds the recording while it is shown.
  void StartTuner();
  void StopTuner();
  // The next strum's audio comes as strumHeard, or checkTimedOut after `seconds` of nothing.
  void ListenForStrum(double seconds);
  void CancelStrum();
  [[nodiscard]] bool WaitingForStrum() const { return strumWanted_; }

 signals:
  void availabilityChanged();
  // Each hop's reading while the tuner listens; hz 0 when no note is held.
  void tunerReading(double hz);
  void strumHeard(const std::vector<float>& audio);
  void checkTimedOut();

 private:
  listen::LiveListener& Listener();
  void ApplyAvailability(const CaptureAvailability& availability);
  void UpdateRecording();
  void StopRecording();
  void Poll();

  std::unique_ptr<PulseCapture> capture_;
  // Made by Listener() when the first recording starts.
  std::unique_ptr<listen::LiveListener> listener_;
  std::thread query_;
  bool querying_ = false;
  CaptureAvailability availability_;
  bool available_ = false;
  QString reason_;
  std::string chosen_;
  std::string source_;
  bool tunerOn_ = false;
  bool strumWanted_ = false;
  bool recording_ = false;
  QTimer poll_;
  QTimer strumDeadline_;
};

// The reason in words, for the greyed controls' tooltips.
[[nodiscard]] QString CaptureProblemText(CaptureProblem problem);

}  // namespace velmora
