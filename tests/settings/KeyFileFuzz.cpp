// libFuzzer entry point for the settings file reader: any bytes at the settings
// path must read without a crash, what is read must survive being written and
// read again, so that a save never changes a value it did not set, and the
// settings loaded from them must be in range (SettingsFileProperty.h). The kept
// corpus is replayed by FuzzCorpusTest.cpp; scripts/fuzz.sh runs this entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SettingsFileProperty.h"
#include "tests/support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One scratch configuration folder for the whole run, removed when libFuzzer
  // ends normally; a crash leaves it for whoever looks into the crash.
  static const velmora::testing::TempFolder scratch{"velmora-fuzz"};
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::string failure = velmora::testing::CheckSettingsFileProperty(content, scratch.Path());
  if (!failure.empty()) {
    std::fprintf(stderr, "settings file property broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
