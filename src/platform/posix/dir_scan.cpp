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
#include "platform/dos_files.h"
#include "platform/posix/host_paths.h"

namespace platform {

namespace {

DirFolder folder_facts() {
    DirFolder folder;
    folder.directory = dos_path_form(working_directory().value_or(HostName{}));  // unreachable: the root
    struct statvfs facts {};
    if (statvfs(".", &facts) == 0) {
        folder.free_bytes = std::uint64_t(facts.f_bavail) * std::uint64_t(facts.f_frsize);
        const std::uint64_t id = facts.f_fsid;
        folder.serial = std::uint32_t(id ^ (id >> 32));
    }
    return folder;
}

// The local time of a change, worked out once for all the files changed in
// the same second (files made together, as a folder of sounds often is).
class LocalTimes {
public:
    void set(time_t changed, DirEntry& entry) {
        if (!known_ || changed != last_) {
            known_ = localtime_r(&changed, &local_) != nullptr;
            last_ = changed;
        }
        if (!known_) return;
        entry.year = local_.tm_year + 1900;
        entry.month = local_.tm_mon + 1;
        entry.day = local_.tm_mday;
        entry.hour = local_.tm_hour;
        entry.minute = local_.tm_min;
    }

private:
    bool known_ = false;
    time_t last_ = 0;
    struct tm local_ {};
};

// False when the entry has gone, or is a link that leads nowhere.
bool entry_facts(int folder, const char* name, LocalTimes& times, DirEntry& entry) {
    struct stat facts {};
    if (fstatat(folder, name, &facts, 0) != 0) return false;
    entry.name = name;
    entry.folder = S_ISDIR(facts.st_mode);
    entry.size = entry.folder ? 0 : std::uint64_t(facts.st_size);
    times.set(facts.st_mtime, entry);
    return true;
}

}  // namespace

std::string current_folder_listing(std::string_view pattern) {
    const DosPattern wanted = dir_pattern(pattern);
    tzset();  // times in the zone the environment names now, as a new interpreter would show them
    std::vector<DirEntry> entries;
    LocalTimes times;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("."), closedir);
    if (folder) {
        while (const struct dirent* found = readdir(folder.get())) {
            if (!wanted.matches(found->d_name)) continue;
            DirEntry entry;
            if (entry_facts(dirfd(folder.get()), found->d_name, times, entry)) entries.push_back(std::move(entry));
        }
    }
    return dir_listing(folder_facts(), std::move(entries));
}

}  // namespace platform
