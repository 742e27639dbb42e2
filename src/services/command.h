// Running a command line through the command interpreter and waiting for it.
#pragma once

#include "core/call_site.h"
#include "core/text.h"

namespace klordeck {

// At most 124 bytes ("Illegal function call" before anything runs beyond
// that). Gives the command's exit status (the interpreter's), 0 to 255, so
// that a caller can pass a failure on; what else the command did is never
// looked at.
int run_command(const Text& command_line, const SourcePlace& where = SourcePlace::current());

}  // namespace klordeck
