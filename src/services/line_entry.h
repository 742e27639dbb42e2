// Line entry, the keyboard service build mode reads typed descriptions with.
#pragma once

#include "core/call_site.h"
#include "core/text.h"

namespace klordeck {

// Reads one line of at most 255 characters with echo and line editing, and
// ends it with a line break. Ctrl-C or Ctrl-Break end the program ("*Break*");
// the end of redirected standard input is "Input past end of file".
Text line_entry(const SourcePlace& where = SourcePlace::current());

}  // namespace klordeck
