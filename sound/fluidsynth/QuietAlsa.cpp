#include "QuietAlsa.h"

#ifdef VELMORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace velmora {

#ifdef VELMORA_HAVE_ALSA
namespace {

void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*format*/, ...) {}

}  // namespace

void QuietAlsaErrors() {
  snd_lib_error_set_handler(IgnoreAlsaError);
}
#else
void QuietAlsaErrors() {}
#endif

}  // namespace velmora
