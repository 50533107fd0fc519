// The renderer the listening tests share: the SoundFont loads once for the whole run.
#include "ListenFixture.h"

namespace velmora::testing {

NoteRenderer& SharedRenderer() {
  static NoteRenderer renderer(kSignalRate);
  return renderer;
}

}  // namespace velmora::testing
