/*
 * Repeats short writes until every byte is out, or gives the errno.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/retry_on_eintr.h"

namespace platform {

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = retry_on_eintr([&] { return write(fd, bytes.data(), bytes.size()); });
        if (n < 0) return errno;
        // Zero progress would loop forever, so it ends as an error.
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

}  // namespace platform
