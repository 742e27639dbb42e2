// Running a command line through the command interpreter and waiting for it.
#pragma once

#include "core/call_site.h"
#include "core/text.h"

namespace klordeck {

// At most 124 bytes ("Illegal function call" before anything runs beyond
// that). Gives the exit status the interpreter ended with, 0 to 255, for a
// caller that passes a failure on (play mode, the player's) or must know
// whether the command was carried out (the listing command); what the
// command did is not looked at otherwise.
int run_command(const Text& command_line, const SourcePlace& where = SourcePlace::current());

}  // namespace klordeck
