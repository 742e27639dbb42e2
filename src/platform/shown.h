// Names from the command line or the disk, made safe to print: a name may
// hold any byte, and a raw escape sequence in a message would steer the
// user's terminal.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` with every control byte (below 20h, and 7Fh) written as \xHH.
std::string shown(std::string_view text);

}  // namespace platform
