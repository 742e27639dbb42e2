// Silencing standard error for a while: the sound libraries print pages of
// diagnostics when a machine has no sound device, and the player prints one
// line of its own instead.
#pragma once

namespace platform {

// Sends standard error to /dev/null; gives what restore_stderr() needs.
int silence_stderr();
void restore_stderr(int saved);

}  // namespace platform
