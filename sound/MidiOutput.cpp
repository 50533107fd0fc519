/*
 * Maps result codes to short English text. An output may return failure codes of its own, so a
 * number outside the enumeration matches no case and reaches the final return: 9, for example,
 * gives "unknown failure".
 */
#include "MidiOutput.h"

namespace velmora {

std::string_view MidiCodeText(MidiCode code) {
  switch (static_cast<MidiError>(code)) {
    case MidiError::None:
      return "success";
    case MidiError::NotOpen:
      return "the output is not open";
    case MidiError::AlreadyOpen:
      return "the output is already open";
    case MidiError::InvalidMessage:
      return "not a valid MIDI short message";
    case MidiError::NoSoundFont:
      return "no General MIDI SoundFont found";
    case MidiError::SoundFontFailed:
      return "the SoundFont could not be loaded";
    case MidiError::SynthFailed:
      return "the synthesiser could not be created";
    case MidiError::NoAudioOutput:
      return "no audio output could be opened";
    case MidiError::SynthRefused:
      return "the synthesiser refused the message";
  }
  return "unknown failure";
}

}  // namespace velmora
