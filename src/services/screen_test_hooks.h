// For tests: the screen drawn on a display of the test's own in place of the
// terminal.
#pragma once

#include "platform/display.h"

namespace klordeck {

// Puts display in the terminal's place (nullptr gives the terminal back) and
// sets the screen up afresh on it; print statements aimed at the screen go
// to it, or to standard output when output_redirected is set.
void screen_attach_display_for_test(platform::Display* display, bool output_redirected);

}  // namespace klordeck
