/*
 * Puts itself between std::cout and its former buffer, forwarding output and flushes and
 * remembering the first failure. The destructor puts the old buffer back, so the object must
 * outlive the output it judges. Each forwarding method clears errno first, which keeps NoteFailure
 * from recording a stale code.
 */
#include "OutputCheck.h"

#include <cerrno>
#include <iostream>
#include <system_error>

namespace velmora::chart {

OutputCheck::OutputCheck() : target_(std::cout.rdbuf()) {
  std::cout.rdbuf(this);
}

OutputCheck::~OutputCheck() {
  std::cout.rdbuf(target_);
}

OutputCheck::int_type OutputCheck::overflow(int_type c) {
  // An eof argument carries no character, so it only flushes; not_eof makes success distinct from
  // the eof that reports failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
  }
  errno = 0;
  const int_type put = target_->sputc(traits_type::to_char_type(c));
  if (traits_type::eq_int_type(put, traits_type::eof())) {
    NoteFailure();
  }
  return put;
}

std::streamsize OutputCheck::xsputn(const char* s, std::streamsize count) {
  errno = 0;
  const std::streamsize written = target_->sputn(s, count);
  if (written < count) {
    NoteFailure();
  }
  return written;
}

int OutputCheck::sync() {
  errno = 0;
  const int synced = target_->pubsync();
  if (synced != 0) {
    NoteFailure();
  }
  return synced;
}

void OutputCheck::NoteFailure() {
  if (!failed_) {
    failed_ = true;
    error_ = errno;
  }
}

int OutputCheck::Status(int status) {
  // Flushing first brings out errors that text still held in a buffer would hide.
  std::cout.flush();
  if (!failed_ && std::cout) {
    return status;
  }
  std::cerr << "velmora-chart: cannot write the output: "
            << (error_ != 0 ? std::generic_category().message(error_) : "write error") << '\n';
  return kOutputFailed;
}

}  // namespace velmora::chart
