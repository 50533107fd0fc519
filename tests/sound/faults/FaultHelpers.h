// What the sound fault tests share: an output that records every call it passes
// on to a real one, and the process state a fault is set up in (an environment
// variable, the current folder), put back when the test ends.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sound/MidiOutput.h"
#include "sound/RecordingOutput.h"

namespace velmora::testing {

// Passes every call on to `inner` and keeps it, with the answer, in `record`, so
// that a test sees what reached a real output and in which order.
class ForwardingRecorder : public MidiOutput {
 public:
  ForwardingRecorder(std::unique_ptr<MidiOutput> inner, std::shared_ptr<MidiRecord> record)
      : inner_(std::move(inner)), record_(std::move(record)) {}

  MidiCode Open() override { return Keep(MidiOp::Open, 0, inner_->Open()); }
  MidiCode Send(std::uint32_t message) override {
    return Keep(MidiOp::Send, message, inner_->Send(message));
  }
  MidiCode Reset() override { return Keep(MidiOp::Reset, 0, inner_->Reset()); }
  MidiCode Close() override { return Keep(MidiOp::Close, 0, inner_->Close()); }
  [[nodiscard]] std::vector<std::string> Diagnostics() const override {
    return inner_->Diagnostics();
  }

 private:
  MidiCode Keep(MidiOp op, std::uint32_t message, MidiCode result) {
    record_->Add({op, message, result, std::chrono::steady_clock::now()});
    return result;
  }

  std::unique_ptr<MidiOutput> inner_;
  std::shared_ptr<MidiRecord> record_;
};

class ScopedEnv {
 public:
  // A null value removes the variable for the scope.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name); old != nullptr) {
      old_ = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// FluidSynth's "file" audio driver writes what it renders into the current
// folder; the tests that use it to get past the audio step run in a scratch one.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& dir)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
  ~ScopedCurrentDir() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }

 private:
  std::filesystem::path old_;
};

}  // namespace velmora::testing
