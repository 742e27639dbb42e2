// The process's environment, for the DOS process services (platform/dos.h).
#include "platform/dos.h"

#include <unistd.h>

extern char** environ;

namespace platform {

std::vector<std::string> environment_strings() {
    std::vector<std::string> strings;
    for (char** entry = environ; entry && *entry; ++entry) strings.emplace_back(*entry);
    return strings;
}

}  // namespace platform
