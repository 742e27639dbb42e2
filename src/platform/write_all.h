// Writing every byte to a file descriptor, retrying short writes and
// interrupted calls. Used inside the platform layer only.
#pragma once

#include <string_view>

namespace platform {

// Gives up quietly when the descriptor refuses (a closed pipe, a terminal
// that has gone away): DOS ignored failed console writes too.
void write_all(int fd, std::string_view bytes);

// The same for output that must arrive whole: 0 when every byte was
// written, else the host error (ENOSPC for a write that stored nothing).
int write_all_or_error(int fd, std::string_view bytes);

}  // namespace platform
