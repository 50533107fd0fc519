// What a screen reader says for the main window's controls where their
// captions alone would say too little or be read wrongly.
#pragma once

#include <QString>

#include "core/Notes.h"

namespace velmora {

// A note's name as spoken: "До диез" for "До#", since a reader would say "решётка".
[[nodiscard]] QString SpokenNoteName(NoteNumber note);

}  // namespace velmora
