#include "platform/scratch_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/posix/host_paths.h"
#include "platform/posix/retry_on_eintr.h"

namespace platform {

namespace {

constexpr std::string_view kScratchMark = ".unfinished-";
// A run that makes more than this many private names for one file at once
// has lost its way.
constexpr int kMostScratchFilesPerName = 100;
// As many links as the host follows in one path before it gives up (ELOOP).
constexpr int kMostLinks = 40;

struct PathParts {
    std::string folder;  // "." for a name without a folder
    std::string name;
};

PathParts parts_of(const std::string& path) { return {folder_of(path), path.substr(path.rfind('/') + 1)}; }

// True when the name still names the file open as fd.
bool names_file(const std::string& path, int fd) {
    struct stat by_name, by_handle;
    return lstat(path.c_str(), &by_name) == 0 && fstat(fd, &by_handle) == 0 && by_name.st_dev == by_handle.st_dev &&
           by_name.st_ino == by_handle.st_ino;
}

int lock(int fd, int how) {
    return retry_on_eintr([&] { return flock(fd, how); });
}

// NAME.unfinished-PID or NAME.unfinished-PID-N, for exactly this NAME.
bool is_scratch_name_of(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || !entry.substr(name.size()).starts_with(kScratchMark)) return false;
    const std::string_view number = entry.substr(name.size() + kScratchMark.size());
    bool digit_seen = false;
    bool dash_seen = false;
    for (const char c : number) {
        if (c >= '0' && c <= '9') {
            digit_seen = true;
        } else if (c == '-' && digit_seen && !dash_seen) {
            dash_seen = true;
            digit_seen = false;
        } else {
            return false;
        }
    }
    return digit_seen;
}

std::string scratch_name(const PathParts& target, int attempt) {
    std::string name = target.name + std::string(kScratchMark) + std::to_string(getpid());
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return joined_path(target.folder, name);
}

// A file of the private pattern that no writer holds locked is left over:
// its run ended before it finished.
void remove_if_abandoned(const std::string& path) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_WRONLY | kFlags);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lock(fd, LOCK_EX | LOCK_NB) == 0 && names_file(path, fd))
        unlink(path.c_str());
    close(fd);
}

// Before a named new file is made for target: the left-overs of target's
// own private names, beside it, once a run.
void remove_left_overs_of(const PathParts& target) {
    static std::vector<std::string> targets_done;
    const std::string whole = joined_path(target.folder, target.name);
    if (std::find(targets_done.begin(), targets_done.end(), whole) != targets_done.end()) return;
    targets_done.push_back(whole);
    DIR* dir = opendir(target.folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (is_scratch_name_of(entry->d_name, target.name))
            remove_if_abandoned(joined_path(target.folder, entry->d_name));
    }
    closedir(dir);
}

// An anonymous file is given a name through its entry in /proc, which
// needs no privilege; without /proc only root could name it, so others make
// named files from the start.
bool can_name_anonymous_files() {
    static const bool can = access("/proc/self/fd", X_OK) == 0 || geteuid() == 0;
    return can;
}

int link_anonymous(int fd, const std::string& name) {
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int proc_error = errno;
    if (proc_error == EEXIST) return EEXIST;
    if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return proc_error;
}

// The host refuses an anonymous file with one of these where it has none:
// the file system (EOPNOTSUPP), or the kernel, which takes the request for
// a folder (EISDIR) or does not know it (EINVAL).
bool no_anonymous_files(int host_error) {
    return host_error == EOPNOTSUPP || host_error == EISDIR || host_error == EINVAL;
}

int open_anonymous(const PathParts& target) {
    if (!can_name_anonymous_files()) return -1;
    return retry_on_eintr(
        [&] { return open(target.folder.c_str(), O_TMPFILE | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666); });
}

int create_named(const PathParts& parts, ScratchFile& scratch) {
    remove_left_overs_of(parts);
    for (int attempt = 1; attempt <= kMostScratchFilesPerName; ++attempt) {
        const std::string path = scratch_name(parts, attempt);
        const int fd = retry_on_eintr(
            [&] { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666); });
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        // A host without locks still gets its new files; it cannot tell
        // the left-over ones, so they stay.
        lock(fd, LOCK_EX);
        if (!names_file(path, fd)) {  // taken for a left-over one before it was locked
            close(fd);
            continue;
        }
        scratch.path = path;
        scratch.fd = fd;
        return 0;
    }
    return EEXIST;
}

// A new DOS file is never read-only, whatever the umask takes away.
void never_read_only(int fd) {
    struct stat st;
    if (fstat(fd, &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
}

}  // namespace

int create_scratch_file(const std::string& target, ScratchFile& scratch) {
    const PathParts parts = parts_of(target);
    scratch = ScratchFile{target, "", -1};
    const int fd = open_anonymous(parts);
    if (fd >= 0) {
        lock(fd, LOCK_EX);  // held from before the file has a name
        scratch.fd = fd;
    } else if (!can_name_anonymous_files() || no_anonymous_files(errno)) {
        if (const int host_error = create_named(parts, scratch)) return host_error;
    } else {
        return errno;
    }
    never_read_only(scratch.fd);
    return 0;
}

int name_scratch_file(ScratchFile& scratch) {
    if (!scratch.path.empty()) return 0;
    const PathParts parts = parts_of(scratch.target);
    for (int attempt = 1; attempt <= kMostScratchFilesPerName; ++attempt) {
        const std::string path = scratch_name(parts, attempt);
        const int host_error = link_anonymous(scratch.fd, path);
        if (host_error == EEXIST) continue;
        if (host_error == 0) scratch.path = path;
        return host_error;
    }
    return EEXIST;
}

int link_under_private_name(const std::string& existing, const std::string& target, std::string& name) {
    const PathParts parts = parts_of(target);
    for (int attempt = 1; attempt <= kMostScratchFilesPerName; ++attempt) {
        const std::string path = scratch_name(parts, attempt);
        if (link(existing.c_str(), path.c_str()) == 0) {
            name = path;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int put_scratch_file_in_place(ScratchFile& scratch) {
    int result = name_scratch_file(scratch);
    if (result == 0 && rename(scratch.path.c_str(), scratch.target.c_str()) != 0) result = errno;
    if (result != 0) {
        remove_scratch_file(scratch);
        return result;
    }
    close_scratch_file(scratch);
    return 0;
}

void remove_scratch_file(ScratchFile& scratch) {
    if (scratch.fd < 0) return;
    if (!scratch.path.empty()) unlink(scratch.path.c_str());
    close_scratch_file(scratch);
}

void close_scratch_file(ScratchFile& scratch) {
    if (scratch.fd >= 0) close(scratch.fd);
    scratch.fd = -1;
    scratch.path.clear();
}

std::string final_target(const std::string& path) {
    std::string current = path;
    for (int links = 0; links < kMostLinks; ++links) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n < 0) return current;
        link.resize(std::size_t(n));
        current = link.starts_with('/') ? link : joined_path(parts_of(current).folder, link);
    }
    return path;
}

}  // namespace platform
