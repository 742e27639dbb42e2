// Stand-in until the keyboard service lands.
#include "build/keyboard.h"

#include "core/ending.h"

namespace klordeck {

Text key_poll() { end_program(); }
Text line_entry() { raise_error(kInputPastEndOfFile); }

}  // namespace klordeck
