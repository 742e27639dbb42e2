#include "platform/new_versions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/posix/retry_on_eintr.h"
#include "platform/scratch_file.h"
#include "platform/write_all.h"

namespace platform {

namespace {

struct NewVersion {
    ScratchFile scratch;  // its handle holds the lock while the program's handle comes and goes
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

// The file about to be replaced, copied under the backup name in one rename.
// No file to replace, nothing to keep.
int back_up(const std::string& file, const std::string& backup) {
    const int from = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (from < 0) return errno == ENOENT ? 0 : errno;
    struct stat st;
    ScratchFile copy;
    int host_error = fstat(from, &st) != 0 ? errno : create_scratch_file(backup, copy);
    if (host_error == 0) {
        fchmod(copy.fd, st.st_mode & 07777);
        host_error = copy_bytes(from, copy.fd);
        if (host_error == 0 && fsync(copy.fd) != 0) host_error = errno;
        if (host_error == 0) host_error = put_scratch_file_in_place(copy);
        else remove_scratch_file(copy);
    }
    close(from);
    return host_error;
}

// The new version on the disk, the old file backed up, then the one rename.
int keep(NewVersion& version) {
    int host_error = fsync(version.scratch.fd) != 0 ? errno : 0;
    if (host_error == 0 && !version.backup.empty()) host_error = back_up(version.scratch.target, version.backup);
    if (host_error != 0) {
        remove_scratch_file(version.scratch);
        return host_error;
    }
    return put_scratch_file_in_place(version.scratch);
}

}  // namespace

HostOpened begin_new_version(const std::string& path) {
    const std::string target = final_target(path);
    ScratchFile scratch;
    if (const int host_error = create_scratch_file(target, scratch)) return {host_error};
    struct stat old;
    if (stat(target.c_str(), &old) == 0) {
        // The new version stands in for the old file: its owner, as far as
        // the host lets, and exactly its permission bits.
        if (fchown(scratch.fd, old.st_uid, old.st_gid) != 0) {}
        fchmod(scratch.fd, old.st_mode & 07777);
    }
    const int handle = fcntl(scratch.fd, F_DUPFD_CLOEXEC, 0);
    if (handle < 0) {
        const int host_error = errno;
        remove_scratch_file(scratch);
        return {host_error};
    }
    new_versions.push_back({scratch, backup_name(path)});
    return {0, handle};
}

int keep_all_new_versions() {
    while (!new_versions.empty()) {
        NewVersion version = new_versions.front();
        new_versions.erase(new_versions.begin());
        if (const int host_error = keep(version)) return host_error;
    }
    return 0;
}

void drop_all_new_versions() {
    for (NewVersion& version : new_versions) remove_scratch_file(version.scratch);
    new_versions.clear();
}

}  // namespace platform
