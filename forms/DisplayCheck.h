// Without a graphical display Qt gives up while the application object is made:
// a fatal message, advice to reinstall the program, and an abort with a core
// dump. The program says instead, in one line, that no display was found and
// how to run it, and ends with status 1.
#pragma once

namespace velmora {

// Before the application object is made: Qt's messages are held back, and a
// fatal one ends the program with the one line and status 1.
void GuardDisplayStart();

// Once the application object exists: the messages held back are passed on
// and Qt reports as it always does.
void EndDisplayStart();

}  // namespace velmora
