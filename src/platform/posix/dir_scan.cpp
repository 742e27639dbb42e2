// The DIR command's look at the current folder: its entries, their sizes and
// times, the folder's name and the free space of its file system.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/dir_listing.h"
#include "platform/dos_files.h"
#include "platform/posix/host_paths.h"
#include "platform/write_all.h"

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

// A name that is no DOS name, of a file (not a folder) that is there, with
// an extension the pattern names: one that may need a note.
bool file_left_out(int folder, std::string_view name, const DosPattern& wanted) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || is_dos_name(name) || !wanted.names_extension(name.substr(dot + 1)))
        return false;
    struct stat facts {};
    return fstatat(folder, std::string(name).c_str(), &facts, 0) == 0 && !S_ISDIR(facts.st_mode);
}

// Every DOS name the folder has, upper case: the names a note must not offer.
// Gathered by a pass of its own, made only when a file is left out, so that
// the usual folder, where none is, builds no set of all its names.
std::set<std::string> dos_names_of(DIR* folder) {
    std::set<std::string> taken;
    rewinddir(folder);
    while (const struct dirent* found = readdir(folder))
        if (is_dos_name(found->d_name)) taken.insert(upper_ascii(found->d_name));
    return taken;
}

// The notes on the files left out, in the order of their names, so that the
// same folder gives the same lines.
void tell_left_out(std::vector<std::string> names, const DosPattern& wanted, std::set<std::string> taken) {
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string note = left_out_note(name, wanted, taken);
        if (!note.empty()) write_all(STDERR_FILENO, "klordeck: " + note + "\n");
    }
}

}  // namespace

FolderListingText current_folder_listing(std::string_view pattern) {
    const DosPattern wanted = dir_pattern(pattern);
    tzset();  // times in the zone the environment names now, as a new interpreter would show them
    std::vector<DirEntry> entries;
    std::vector<std::string> left_out;
    LocalTimes times;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("."), closedir);
    if (!folder) return {errno, {}};
    for (;;) {
        errno = 0;  // readdir's end and its failure differ only in errno
        const struct dirent* found = readdir(folder.get());
        if (!found) {
            if (errno != 0) return {errno, {}};
            break;
        }
        if (file_left_out(dirfd(folder.get()), found->d_name, wanted)) left_out.emplace_back(found->d_name);
        if (!wanted.matches(found->d_name)) continue;
        DirEntry entry;
        if (entry_facts(dirfd(folder.get()), found->d_name, times, entry)) entries.push_back(std::move(entry));
    }
    if (!left_out.empty()) tell_left_out(std::move(left_out), wanted, dos_names_of(folder.get()));
    return {0, dir_listing(folder_facts(), std::move(entries))};
}

}  // namespace platform
