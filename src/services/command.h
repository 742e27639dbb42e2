// Running a command line through the command interpreter and waiting for it.
#pragma once

#include <source_location>

#include "core/text.h"

namespace klordeck {

// At most 124 bytes ("Illegal function call" before anything runs beyond
// that). What the command did is never looked at.
void run_command(const Text& command_line,
                 const std::source_location& where = std::source_location::current());

}  // namespace klordeck
