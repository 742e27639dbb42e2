#include "play/play_mode.h"

#include "core/ending.h"

namespace klordeck {

void run_play_mode() { end_program(); }

}  // namespace klordeck
