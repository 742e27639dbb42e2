// Writing every byte to a file descriptor, retrying short writes and
// interrupted calls. Used inside the platform layer, and by the player for
// the WAV files it writes.
#pragma once

#include <string_view>

namespace platform {

// 0 once every byte is written; else the host's error (ENOSPC for a write
// that stored nothing) at the first write the descriptor refuses. The
// console's writes ignore it (a closed pipe, a terminal that has gone
// away): DOS ignored failed console writes too.
int write_all(int fd, std::string_view bytes);

}  // namespace platform
