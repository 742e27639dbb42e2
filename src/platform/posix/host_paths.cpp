/*
 * Joins and splits host paths as plain text; only working_directory asks the system.
 */
#include "platform/posix/host_paths.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

std::string joined_path(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/a" the slash is at 0, and substr would give an empty string instead of the root.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<HostName> working_directory() {
    std::string buffer(256, '\0');
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return std::nullopt;
        // ERANGE means the path did not fit, so the buffer grows from 256 to 512, 1024 and so on.
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    if (buffer.empty() || buffer[0] != '/') return std::nullopt;  // "(unreachable)"
    HostName components;
    std::size_t start = 1;
    while (start < buffer.size()) {
        std::size_t end = buffer.find('/', start);
        if (end == std::string::npos) end = buffer.size();
        // Empty components are dropped: "/" gives an empty list, "/a/b" gives a and b.
        if (end > start) components.push_back(buffer.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

}  // namespace platform
