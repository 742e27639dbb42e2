// Host paths as the POSIX code forms them: a name in a folder, and the
// process's working directory.
#pragma once

#include <optional>
#include <string>

#include "platform/file_host.h"

namespace platform {

// The path of name in folder: "/" + name in the root; name alone in ".".
std::string joined_path(const std::string& folder, const std::string& name);

// The folder a path names its file in: "." for a name alone, "/" in the root.
std::string folder_of(const std::string& path);

// The working directory as components from the root; none when the process
// has no reachable one (it was removed, or lies outside the root).
std::optional<HostName> working_directory();

}  // namespace platform
