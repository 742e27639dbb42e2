#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void write_all(int fd, std::string_view bytes) { write_all_or_error(fd, bytes); }

int write_all_or_error(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

}  // namespace platform
