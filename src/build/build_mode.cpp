/*
 * Ends the run at once with exit status 0, building nothing.
 */
#include "build/build_mode.h"

#include "core/ending.h"

namespace klordeck {

void run_build_mode() { end_program(); }

}  // namespace klordeck
