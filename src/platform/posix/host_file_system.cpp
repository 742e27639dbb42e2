#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/new_versions.h"
#include "platform/posix/host_paths.h"
#include "platform/posix/retry_on_eintr.h"
#include "platform/read_ahead.h"
#include "platform/scratch_file.h"

namespace platform {

namespace {

// --- names --------------------------------------------------------------

// The entry of `folder` that `name` names: itself when it exists, else the
// first, in byte order, that equals it when both are upper-cased; the name
// as given when there is none (the call made with it reports the failure).
std::string entry_for(const std::string& folder, const std::string& name) {
    struct stat st;
    if (lstat(joined_path(folder, name).c_str(), &st) == 0 || errno != ENOENT) return name;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return name;
    const std::string wanted = upper_ascii(name);
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (upper_ascii(candidate) == wanted && (!found || candidate < *found)) found = candidate;
    }
    closedir(dir);
    return found.value_or(name);
}

struct Resolution {
    int host_error;
    std::string path;
};

// The host path of a name. Every folder on the way must exist: one that is
// missing or no folder is the host's "not a directory", DOS's "path not
// found". The last component is matched too unless it is to be taken
// exactly as given (a file about to be created).
Resolution resolve(const HostName& name, bool last_as_given) {
    std::string path = "/";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool last = i + 1 == name.size();
        path = joined_path(path, last && last_as_given ? name[i] : entry_for(path, name[i]));
        if (last) break;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return {errno == ENOENT ? ENOTDIR : errno, path};
        if (!S_ISDIR(st.st_mode)) return {ENOTDIR, path};
    }
    return {0, path};
}

// Only a normal file opens: anything else is refused as DOS refuses it,
// with access denied.
HostOpened open_path(const std::string& path, int flags) {
    const int fd = retry_on_eintr([&] { return open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666); });
    if (fd < 0) return {errno};
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return {EACCES};
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {0, fd};
}

// DOS's read-only attribute: a file that nobody may write. The host would
// let root write or delete it; DOS refuses every user.
bool read_only(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// A write past the file-size limit then fails with EFBIG, a short write,
// instead of ending the process.
void ignore_file_size_signal() {
    static const bool ignored = (signal(SIGXFSZ, SIG_IGN), true);
    (void)ignored;
}

// A normal file, or a link to one. The folder's own record of the type
// saves a look at each entry; only a link, or an entry whose type the file
// system does not record, is looked at.
bool is_normal_file(int folder, const dirent& entry) {
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return entry.d_type == DT_REG;
    struct stat st;
    return fstatat(folder, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// --- the host's file system ----------------------------------------------

class HostFileSystem final : public FileHost {
public:
    std::optional<HostName> current_directory() override { return working_directory(); }

    HostOpened open_existing(const HostName& name, bool for_writing) override {
        const Resolution resolution = resolve(name, false);
        if (resolution.host_error != 0) return {resolution.host_error};
        if (!for_writing) {
            if (const std::optional<int> again = reopen_first_found(resolution.path)) return {0, *again};
        }
        struct stat st;
        // A folder or a device is no file to DOS; refusing it before the open
        // also keeps a FIFO from blocking it.
        if (stat(resolution.path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (for_writing && read_only(st))))
            return {EACCES};
        const HostOpened opened = open_path(resolution.path, for_writing ? O_WRONLY : O_RDONLY);
        if (opened.host_error != 0) return opened;
        if (!for_writing) {
            remember_first_found(resolution.path, opened.handle);
            return opened;
        }
        // The host has said whether the file may be written (a running
        // program's file may not); what is written goes to the new version,
        // which gets what it can of the file.
        const HostOpened begun = begin_new_version(resolution.path, opened.handle);
        ::close(opened.handle);
        return begun;
    }

    HostOpened create_file(const HostName& name) override {
        const Resolution resolution = resolve(name, true);
        if (resolution.host_error != 0) return {resolution.host_error};
        return begin_new_version(resolution.path, -1);
    }

    HostTransfer read(FileHandle handle, unsigned char* buffer, std::size_t size) override {
        const HostRead read = read_ahead_.read(handle, buffer, size);
        return {read.host_error, read.count};
    }

    HostTransfer write(FileHandle handle, const unsigned char* bytes, std::size_t size) override {
        ignore_file_size_signal();
        const ssize_t n = retry_on_eintr([&] { return ::write(handle, bytes, size); });
        if (n < 0) return {errno, 0};
        return {0, std::size_t(n)};
    }

    int truncate_here(FileHandle handle) override {
        const off_t position = lseek(handle, 0, SEEK_CUR);
        if (position < 0) return errno;
        return retry_on_eintr([&] { return ftruncate(handle, position); }) == 0 ? 0 : errno;
    }

    int close(FileHandle handle) override {
        read_ahead_.forget(handle);
        // The descriptor is released even when close() fails (EINTR
        // included), so it is never retried.
        return ::close(handle) == 0 || errno == EINTR ? 0 : errno;
    }

    HostKept keep_new_version(FileHandle handle) override {
        ignore_file_size_signal();  // the copy kept as BAK is written too
        return put_new_version_in_place(handle);
    }

    void drop_new_versions() override { drop_all_new_versions(); }

    int remove(const HostName& name) override {
        const Resolution resolution = resolve(name, false);
        if (resolution.host_error != 0) return resolution.host_error;
        const char* path = resolution.path.c_str();
        struct stat st;
        // DOS refuses to delete a read-only file; the host would let the
        // owner of the folder do it.
        if (stat(path, &st) == 0 && (!S_ISREG(st.st_mode) || read_only(st))) return EACCES;
        if (faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0 && errno == EACCES) return EACCES;
        return unlink(path) == 0 ? 0 : errno;
    }

    HostFolder normal_files_in(const HostName& folder) override {
        const Resolution resolution = resolve(folder, false);
        if (resolution.host_error != 0) return {resolution.host_error, {}};
        DIR* dir = opendir(resolution.path.c_str());
        if (!dir) return {errno == ENOENT ? ENOTDIR : errno, {}};
        HostFolder listing;
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            if (is_normal_file(dirfd(dir), *entry)) listing.names.emplace_back(entry->d_name);
        }
        closedir(dir);
        std::sort(listing.names.begin(), listing.names.end());
        return listing;
    }

private:
    // The first file each name gave for reading, held open for the run.
    struct FirstFound {
        std::string path;
        int fd;
    };

    void remember_first_found(const std::string& path, int fd) {
        for (const FirstFound& found : first_found_)
            if (found.path == path) return;
        const int kept = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (kept >= 0) first_found_.push_back({path, kept});
    }

    // A new handle, with a position of its own, on the file first found.
    std::optional<int> reopen_first_found(const std::string& path) const {
        for (const FirstFound& found : first_found_) {
            if (found.path != path) continue;
            const std::string again = "/proc/self/fd/" + std::to_string(found.fd);
            const int fd = open(again.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
            if (fd >= 0) return fd;
            return std::nullopt;  // without /proc the name is opened as it is now
        }
        return std::nullopt;
    }

    // What runs that were killed left in a folder (the scratch files of the
    // list, of its backup and of the listing) is removed once a run, before
    // the first new version there: a look through the whole folder.
    ReadAhead read_ahead_;
    std::vector<FirstFound> first_found_;
};

}  // namespace

FileHost& host_file_system() {
    static HostFileSystem host;
    return host;
}

std::size_t host_path_limit() { return PATH_MAX - 1; }
std::size_t host_component_limit() { return NAME_MAX; }

}  // namespace platform
