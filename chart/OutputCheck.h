// Whether the chart reached its reader: a full disk or a closed output must end
// in a message and a failing status, not in a quiet success with a file cut short.
#pragma once

#include <streambuf>

namespace velmora::chart {

// While it lives, std::cout writes through it; it keeps the reason of the first
// write that fails, taken at once, since errno means nothing a few calls later.
class OutputCheck : private std::streambuf {
 public:
  OutputCheck();
  OutputCheck(const OutputCheck&) = delete;
  OutputCheck& operator=(const OutputCheck&) = delete;
  ~OutputCheck() override;

  // Flushes the output. `status` when everything was written; otherwise says
  // on standard error why not, and gives kOutputFailed.
  [[nodiscard]] int Status(int status);

  static constexpr int kOutputFailed = 1;

 private:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize count) override;
  int sync() override;
  void NoteFailure();

  std::streambuf* target_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace velmora::chart
