/*
 * Turns a filter kind into a 256-bit set, indexed by character code, with backspace set whichever
 * filter is asked for.
 */
#include "EditNumQXTypes.h"

#include <string_view>

namespace velmora {

namespace {

constexpr unsigned char kBackspace = 8;

TCharSet SetOf(std::string_view chars) {
  TCharSet set;
  set.set(kBackspace);
  for (char c : chars) {
    // Where char is signed, codes above 127 would otherwise turn into huge indexes and make set()
    // throw.
    set.set(static_cast<unsigned char>(c));
  }
  return set;
}

}  // namespace

TCharSet AllowedCharsFor(TFilter filter) {
  switch (filter) {
    case TFilter::fltNatural:
      return SetOf("+0123456789");
    case TFilter::fltInteger:
      return SetOf("+-0123456789");
    case TFilter::fltPositivReal:
      return SetOf("+,.0123456789");
    case TFilter::fltReal:
      return SetOf("+,-.0123456789");
  }
  return SetOf("");
}

}  // namespace velmora
