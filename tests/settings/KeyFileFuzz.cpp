// libFuzzer entry point for the settings file reader: any bytes at the settings
// path must read without a crash, what is read must survive being written and
// read again, so that a save never changes a value it did not set, and the
// settings loaded from them must be in range (SettingsFileProperty.h). The kept
// corpus is replayed by FuzzCorpusTest.cpp; scripts/fuzz.sh runs this entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "SettingsFileProperty.h"

namespace {

// One scratch configuration folder for the whole run, removed when libFuzzer
// ends normally; a crash leaves it for whoever looks into the crash.
class ScratchConfig {
 public:
  ScratchConfig() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    root_ = pattern;
  }
  ScratchConfig(const ScratchConfig&) = delete;
  ScratchConfig& operator=(const ScratchConfig&) = delete;
  ~ScratchConfig() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchConfig scratch;
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::string failure = velmora::testing::CheckSettingsFileProperty(content, scratch.Root());
  if (!failure.empty()) {
    std::fprintf(stderr, "settings file property broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
