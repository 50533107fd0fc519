// What the listening tests share: one renderer of the program's guitar voices.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/ListenSignals.h"

namespace velmora::testing {

NoteRenderer& SharedRenderer();

class RenderedGuitar : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SharedRenderer().Valid()) {
      FAIL() << "No General MIDI SoundFont is installed where the program looks for one; "
                "install the Debian package fluid-soundfont-gm (scripts/install-deps.sh does).";
    }
  }
  static NoteRenderer& Renderer() { return SharedRenderer(); }
};

}  // namespace velmora::testing
