// The host's side of the DOS file services (platform/dos_files.h): each of
// their calls carried out on the host's file system, failing with the
// host's own error (an errno value), which the DOS file services turn into
// DOS's answer. The program has one, the host's file system; its start-up
// puts it in use (use_file_host).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A name on the host: its components from the root, as the program named
// them (case not yet matched).
using HostName = std::vector<std::string>;
using FileHandle = int;

struct HostOpened {
    int host_error = 0;
    FileHandle handle = -1;
};

struct HostTransfer {
    int host_error = 0;
    std::size_t count = 0;
};

// How putting a new version in place came out. A host error met while a
// file or a name was being made (the backup's new version, a private name)
// is one of making an entry: out of space there is a full directory, not a
// full disk.
struct HostKept {
    int host_error = 0;
    bool making_entry = false;
};

struct HostFolder {
    int host_error = 0;
    std::vector<std::string> names;  // in byte order
};

// Each call does what the call of the same name in dos_files.h says.
class FileHost {
public:
    virtual ~FileHost() = default;
    virtual std::optional<HostName> current_directory() = 0;
    virtual HostOpened open_existing(const HostName& name, bool for_writing) = 0;
    virtual HostOpened create_file(const HostName& name) = 0;
    virtual HostTransfer read(FileHandle handle, unsigned char* buffer, std::size_t size) = 0;
    // One host write: it may store fewer bytes than it was given, or none.
    virtual HostTransfer write(FileHandle handle, const unsigned char* bytes, std::size_t size) = 0;
    virtual int truncate_here(FileHandle handle) = 0;
    virtual int close(FileHandle handle) = 0;
    virtual HostKept keep_new_version(FileHandle handle) = 0;
    virtual void drop_new_versions() = 0;
    virtual int remove(const HostName& name) = 0;
    virtual HostFolder normal_files_in(const HostName& folder) = 0;
};

// The host's file system, the one real FileHost.
FileHost& host_file_system();

}  // namespace platform
