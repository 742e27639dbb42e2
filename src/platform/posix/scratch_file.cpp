#include "platform/scratch_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/posix/host_paths.h"
#include "platform/posix/retry_on_eintr.h"

namespace platform {

namespace {

constexpr std::string_view kScratchMark = ".unfinished-";
// A run that makes more than this many scratch files for one name at once
// has lost its way.
constexpr int kMostScratchFilesPerName = 100;
// As many links as the host follows in one path before it gives up (ELOOP).
constexpr int kMostLinks = 40;

struct PathParts {
    std::string folder;  // "." for a name without a folder
    std::string name;
};

PathParts parts_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// True when the name still names the file open as fd.
bool names_file(const std::string& path, int fd) {
    struct stat by_name, by_handle;
    return lstat(path.c_str(), &by_name) == 0 && fstat(fd, &by_handle) == 0 && by_name.st_dev == by_handle.st_dev &&
           by_name.st_ino == by_handle.st_ino;
}

int lock(int fd, int how) {
    return retry_on_eintr([&] { return flock(fd, how); });
}

// A scratch file that no writer holds locked is left over: its run ended
// before it finished.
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

// NAME.unfinished-PID, or NAME.unfinished-PID-N.
bool is_scratch_name(std::string_view name) {
    const std::size_t mark = name.rfind(kScratchMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view number = name.substr(mark + kScratchMark.size());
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

}  // namespace

void remove_abandoned_scratch_files_beside(const std::string& path) {
    const std::string folder = parts_of(path).folder;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (is_scratch_name(entry->d_name)) remove_if_abandoned(joined_path(folder, entry->d_name));
    }
    closedir(dir);
}

int create_scratch_file(const std::string& target, ScratchFile& scratch) {
    const PathParts parts = parts_of(target);
    for (int attempt = 1; attempt <= kMostScratchFilesPerName; ++attempt) {
        const std::string path = scratch_name(parts, attempt);
        const int fd = retry_on_eintr(
            [&] { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666); });
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        // A host without locks still gets its scratch files; it cannot tell
        // the left-over ones, so they stay.
        lock(fd, LOCK_EX);
        if (!names_file(path, fd)) {  // taken for a left-over one before it was locked
            close(fd);
            continue;
        }
        scratch = {path, target, fd};
        return 0;
    }
    return EEXIST;
}

int put_scratch_file_in_place(ScratchFile& scratch) {
    const int result = rename(scratch.path.c_str(), scratch.target.c_str()) == 0 ? 0 : errno;
    if (result != 0) unlink(scratch.path.c_str());
    close(scratch.fd);
    scratch.fd = -1;
    return result;
}

void remove_scratch_file(ScratchFile& scratch) {
    if (scratch.fd < 0) return;
    unlink(scratch.path.c_str());
    close(scratch.fd);
    scratch.fd = -1;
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
