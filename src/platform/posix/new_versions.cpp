#include "platform/new_versions.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/file_attributes.h"
#include "platform/posix/host_paths.h"
#include "platform/posix/retry_on_eintr.h"
#include "platform/scratch_file.h"
#include "platform/write_all.h"

namespace platform {

namespace {

struct NewVersion {
    ScratchFile scratch;  // its handle holds the lock while the program's handle comes and goes
    FileHandle handle;    // the program's handle on it
    std::string backup;   // where the replaced file is kept; empty: not kept
};
std::vector<NewVersion> new_versions;

bool is_bak_extension(std::string_view extension) { return upper_ascii(extension) == ".BAK"; }

// NAME.EXT is kept as NAME.BAK; a file whose extension is BAK is not kept.
std::string backup_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const std::size_t stem_end = dot != std::string::npos && dot > slash + 1 ? dot : path.size();
    if (is_bak_extension(path.substr(stem_end))) return "";
    return path.substr(0, stem_end) + ".BAK";
}

// --- the lock -------------------------------------------------------------

// Held while a file is backed up and replaced, so that two runs do it one
// after the other and the backup always holds the file that the rename
// replaced. The lock is on the folder the file is in, so that nothing is
// left behind for it. A folder that cannot be opened for it, or a host
// without locks, goes on without one.
class ReplacementLock {
public:
    explicit ReplacementLock(const std::string& target) {
        fd_ = open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            if (errno == EMFILE || errno == ENFILE) error_ = errno;
            return;
        }
        retry_on_eintr([&] { return flock(fd_, LOCK_EX); });
    }
    ~ReplacementLock() {
        if (fd_ >= 0) close(fd_);  // which lets the lock go
    }
    ReplacementLock(const ReplacementLock&) = delete;
    ReplacementLock& operator=(const ReplacementLock&) = delete;
    int error() const { return error_; }
    // The folder's new entries on the disk, so that a rename done stays done.
    void sync_folder() const {
        if (fd_ >= 0) fsync(fd_);
    }

private:
    int fd_ = -1;
    int error_ = 0;
};

// --- the backup -----------------------------------------------------------

int copy_bytes(int from, int to) {
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t n = retry_on_eintr([&] { return read(from, buffer, sizeof buffer); });
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (const int host_error = write_all(to, std::string_view(reinterpret_cast<char*>(buffer), std::size_t(n))))
            return host_error;
    }
}

// The file about to be replaced, copied whole into a new version of its
// backup, with what the file has of owner, permissions and attributes. No
// file to replace: nothing to keep, and `copy` stays closed.
HostKept copy_for_backup(const std::string& file, const std::string& backup, ScratchFile& copy) {
    const int from = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (from < 0) return {errno == ENOENT ? 0 : errno, false};
    HostKept copied;
    if (const int host_error = create_scratch_file(backup, copy)) {
        copied = {host_error, true};
    } else {
        copy_file_attributes(from, copy.fd);
        copied.host_error = copy_bytes(from, copy.fd);
        if (copied.host_error == 0 && fsync(copy.fd) != 0) copied.host_error = errno;
        if (copied.host_error != 0) remove_scratch_file(copy);
    }
    close(from);
    return copied;
}

// The backup's new version takes the backup's name. The old backup stands
// aside under a private name until the file itself is in place, so that a
// file that cannot be put in place leaves the old backup where it was.
struct BackupSwap {
    std::string backup;
    std::string aside;  // the old backup's name meanwhile; empty: it has none
    bool backup_was_there = false;
    int held = -1;  // the old backup, locked, so that no clean-up takes it while it stands aside
};

bool no_exchange_here(int host_error) { return host_error == EINVAL || host_error == ENOSYS; }

int swap_in_backup(ScratchFile& copy, BackupSwap& swap) {
    swap.backup = copy.target;
    struct stat st;
    if (lstat(swap.backup.c_str(), &st) != 0) {
        if (errno != ENOENT) return errno;
        if (rename(copy.path.c_str(), swap.backup.c_str()) != 0) return errno;
        copy.path.clear();
        return 0;
    }
    if (S_ISDIR(st.st_mode)) return EISDIR;  // a folder of that name is nobody's backup
    swap.backup_was_there = true;
    swap.held = open(swap.backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (swap.held >= 0) flock(swap.held, LOCK_EX | LOCK_NB);
    // One step where the file system has it: the names change places.
    if (renameat2(AT_FDCWD, copy.path.c_str(), AT_FDCWD, swap.backup.c_str(), RENAME_EXCHANGE) == 0) {
        swap.aside = copy.path;
        copy.path.clear();
        return 0;
    }
    if (!no_exchange_here(errno)) return errno;
    // Else a second name for the old backup first; a file system without
    // links cannot keep it aside, and the old backup goes with the rename.
    if (link_under_private_name(swap.backup, swap.backup, swap.aside) != 0) swap.aside.clear();
    if (rename(copy.path.c_str(), swap.backup.c_str()) != 0) {
        const int host_error = errno;
        if (!swap.aside.empty()) unlink(swap.aside.c_str());
        swap.aside.clear();
        return host_error;
    }
    copy.path.clear();
    return 0;
}

void release(BackupSwap& swap) {
    if (swap.held >= 0) close(swap.held);
    swap.held = -1;
}

// The file could not be put in place: the old backup comes back.
void undo(BackupSwap& swap) {
    if (!swap.backup_was_there) unlink(swap.backup.c_str());
    else if (!swap.aside.empty()) rename(swap.aside.c_str(), swap.backup.c_str());
    release(swap);
}

// The file is in place: the old backup goes.
void commit(BackupSwap& swap) {
    if (!swap.aside.empty()) unlink(swap.aside.c_str());
    release(swap);
}

// --- keeping a new version ------------------------------------------------

// The new version on the disk; then, under the lock, the file copied into
// the backup's new version, both given their private names, the backup
// swapped in and the new version renamed over the file.
HostKept keep(NewVersion& version) {
    ScratchFile& file = version.scratch;
    if (fsync(file.fd) != 0) return {errno, false};
    const ReplacementLock lock(file.target);
    if (lock.error() != 0) return {lock.error(), false};

    ScratchFile backup;
    if (!version.backup.empty()) {
        if (const HostKept copied = copy_for_backup(file.target, version.backup, backup); copied.host_error != 0)
            return copied;
    }
    const bool backed_up = backup.fd >= 0;
    BackupSwap swap;
    if (backed_up) {
        int host_error = name_scratch_file(backup);
        if (host_error == 0) host_error = swap_in_backup(backup, swap);
        if (host_error != 0) {
            release(swap);
            remove_scratch_file(backup);
            return {host_error, true};
        }
    }
    const int host_error = put_scratch_file_in_place(file);
    if (backed_up) {
        if (host_error != 0) undo(swap);
        else commit(swap);
        close_scratch_file(backup);
    }
    if (host_error != 0) return {host_error, true};
    lock.sync_folder();
    return {};
}

}  // namespace

HostOpened begin_new_version(const std::string& path, int old_file) {
    const std::string target = final_target(path);
    ScratchFile scratch;
    if (const int host_error = create_scratch_file(target, scratch)) return {host_error};
    // The new version stands in for the old file.
    if (old_file >= 0) copy_file_attributes(old_file, scratch.fd);
    const int handle = fcntl(scratch.fd, F_DUPFD_CLOEXEC, 0);
    if (handle < 0) {
        const int host_error = errno;
        remove_scratch_file(scratch);
        return {host_error};
    }
    new_versions.push_back({scratch, handle, backup_name(path)});
    return {0, handle};
}

HostKept put_new_version_in_place(FileHandle handle) {
    for (auto it = new_versions.rbegin(); it != new_versions.rend(); ++it) {
        if (it->handle != handle) continue;
        NewVersion version = *it;
        new_versions.erase(std::next(it).base());
        const HostKept kept = keep(version);
        if (kept.host_error != 0) remove_scratch_file(version.scratch);
        return kept;
    }
    return {};  // a file read, or one already kept
}

void drop_all_new_versions() {
    for (NewVersion& version : new_versions) remove_scratch_file(version.scratch);
    new_versions.clear();
}

}  // namespace platform
