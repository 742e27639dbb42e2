// Retrying a host call that a signal interrupted. The program's signal
// handlers do not restart calls (posix/signals.cpp), so that a wait can act
// on a signal at once; a call that is no wait is simply made again.
#pragma once

#include <cerrno>

namespace platform {

// Makes the call until it does not fail with EINTR, and gives its result:
// for the calls used here, -1 with errno set is a failure.
template <typename Call>
auto retry_on_eintr(const Call& call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

}  // namespace platform
