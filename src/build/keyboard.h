// The two keyboard services build mode asks its questions with.
#pragma once

#include "core/text.h"

namespace klordeck {

// Looks for a waiting keystroke without waiting and without echo: the empty
// text, one character, or 00h and a scan code for an extended key. With
// standard input redirected it reads one byte, and ends the program at the
// end of the input.
Text key_poll();

// Reads one line of at most 255 characters with echo and line editing, and
// ends it with a line break. Ctrl-C or Ctrl-Break end the program ("*Break*").
Text line_entry();

}  // namespace klordeck
