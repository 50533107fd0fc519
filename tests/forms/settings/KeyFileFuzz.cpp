// libFuzzer entry point for the key file reader: any bytes must read without a
// crash, and what is read must survive being written and read again, so that a
// save never changes a value it did not set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "forms/settings/KeyFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const auto values = velmora::ParseKeyFile(content);
  const auto again =
      velmora::ParseKeyFile(velmora::FormatKeyFile("SOFTWARE\\Tarvenik\\Velmora", values));
  if (again != values) {
    std::abort();
  }
  return 0;
}
