// The DIR command's look at the current folder: its entries, their sizes and
// times, the folder's name and the free space of its file system.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/dir_listing.h"

namespace platform {

namespace {

std::string current_folder() {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.c_str();
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
}

DirFolder folder_facts() {
    DirFolder folder;
    folder.directory = dos_directory_name(current_folder());
    struct statvfs facts {};
    if (statvfs(".", &facts) == 0) {
        folder.free_bytes = std::uint64_t(facts.f_bavail) * std::uint64_t(facts.f_frsize);
        const std::uint64_t id = facts.f_fsid;
        folder.serial = std::uint32_t(id ^ (id >> 32));
    }
    return folder;
}

// False when the entry has gone, or is a link that leads nowhere.
bool entry_facts(const char* name, DirEntry& entry) {
    struct stat facts {};
    if (stat(name, &facts) != 0) return false;
    entry.name = name;
    entry.folder = S_ISDIR(facts.st_mode);
    entry.size = entry.folder ? 0 : std::uint64_t(facts.st_size);
    struct tm local {};
    const time_t changed = facts.st_mtime;
    if (localtime_r(&changed, &local) != nullptr) {
        entry.year = local.tm_year + 1900;
        entry.month = local.tm_mon + 1;
        entry.day = local.tm_mday;
        entry.hour = local.tm_hour;
        entry.minute = local.tm_min;
    }
    return true;
}

}  // namespace

std::string current_folder_listing(std::string_view pattern) {
    if (pattern.empty()) pattern = "*.*";
    tzset();  // times in the zone the environment names now, as a new interpreter would show them
    std::vector<DirEntry> entries;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("."), closedir);
    if (folder) {
        while (const struct dirent* found = readdir(folder.get())) {
            if (!is_dos_name(found->d_name) || !dos_wildcard_match(pattern, found->d_name)) continue;
            DirEntry entry;
            if (entry_facts(found->d_name, entry)) entries.push_back(entry);
        }
    }
    return dir_listing(folder_facts(), std::move(entries));
}

}  // namespace platform
