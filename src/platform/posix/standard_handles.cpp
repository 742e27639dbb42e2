#include "platform/standard_handles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void open_closed_standard_handles() {
    for (int handle = STDIN_FILENO; handle <= STDERR_FILENO; ++handle) {
        if (fcntl(handle, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is the one closed, as the lower ones are open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != handle) {
            dup2(opened, handle);
            close(opened);
        }
    }
}

}  // namespace platform
