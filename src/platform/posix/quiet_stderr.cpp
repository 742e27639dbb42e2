/*
 * Points descriptor 2 at /dev/null and back; the caller carries the saved duplicate between the
 * two calls.
 */
#include "platform/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

int silence_stderr() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
    return saved;
}

void restore_stderr(int saved) {
    if (saved < 0) return;
    // Text still buffered from the silenced stretch must leave before descriptor 2 changes back.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

}  // namespace platform
