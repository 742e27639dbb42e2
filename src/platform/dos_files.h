// The DOS file services the text files are built on (open, create, read,
// write, cut, close, delete, find in a folder, current directory), carried
// out on the host's file system and answered the way DOS answers: a DOS
// error code with its extended error, or a critical error.
//
// The host has one drive, C:, whose root is the root of the file system.
// Names are given as their components from the root. DOS names are
// case-insensitive: each component is found by an exact match first, else
// by the entry of its folder that equals it when both are upper-cased.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_host.h"

namespace platform {

// DOS error codes and extended errors the file services give.
constexpr uint16_t kDosFileNotFound = 0x02;
constexpr uint16_t kDosPathNotFound = 0x03;
constexpr uint16_t kDosTooManyOpenFiles = 0x04;
constexpr uint16_t kDosAccessDenied = 0x05;
constexpr uint16_t kDosInvalidHandle = 0x06;
constexpr uint16_t kDosSharingViolation = 0x20;
constexpr uint16_t kDosLockViolation = 0x21;
constexpr uint16_t kDosCannotMakeEntry = 0x52;

// Codes of the critical-error interrupt.
constexpr int kCriticalWriteProtected = 0x00;
constexpr int kCriticalUnknownUnit = 0x01;
constexpr int kCriticalNotReady = 0x02;
constexpr int kCriticalMediaUnknown = 0x07;
constexpr int kCriticalGeneralFailure = 0x0C;

// How one file service call came out.
struct DosOutcome {
    uint16_t error = 0;      // DOS error code; 0 when the call succeeded
    uint16_t extended = 0;   // the extended error (function 59h)
    int critical = -1;       // 0 and up: DOS raised the critical-error interrupt with this code
    bool disk_full = false;  // the close could not store data it was given
    bool ok() const { return error == 0 && critical < 0 && !disk_full; }
};

struct OpenResult {
    DosOutcome outcome;
    FileHandle handle = -1;
};

struct TransferResult {
    DosOutcome outcome;
    std::size_t count = 0;
};

struct FolderListing {
    DosOutcome outcome;
    std::vector<std::string> names;  // in byte order
};

// The services below are carried out on this host; start-up puts the host's
// file system in use.
void use_file_host(FileHost& host);

// The current directory of drive C as components from the root; none when
// the process has no reachable working directory.
std::optional<HostName> current_directory();

// The DOS form of a host name: "C:" and each component after a "",
// upper-cased (a to z only); "C:" for the root.
std::string dos_path_form(const HostName& name);

// The host's limits for a full path and for one of its components.
std::size_t host_path_limit();
std::size_t host_component_limit();

// Writing never changes a file where it stands. A file opened for writing,
// or created, is written as a new version beside it (platform/
// new_versions.h); keep_new_version() puts one in the place of the file
// it replaces, and drop_new_versions() removes those not kept, leaving
// their old files as they were. Until then the name shows the old file, or
// none, to everyone, this program included. A file that is a symbolic link
// stays one: the file it leads to is replaced. A hard link's other names
// keep the old file.

// Opens an existing file for reading or for writing (function 3Dh). Only a
// normal file opens: a folder or a device is refused with access denied.
// For writing, the handle is on a new version of the file, which has what
// the host lets it keep of the file's owner, group, permissions, access
// control list and extended attributes, and starts empty. A file opened for reading again
// in the same run is the file the first open found, even when its name has
// been given to another file since (a list replaced between two readings).
OpenResult open_existing(const HostName& name, bool for_writing);
// Creates a file under exactly the last component given (function 3Ch): a
// new version of a file not there yet, which nobody sees until it is kept.
OpenResult create_file(const HostName& name);
// At most `size` bytes, as a host read at that point of the file gives them;
// a count of 0 is the end of the file. The host is read ahead in large
// blocks (platform/read_ahead.h).
TransferResult read_file(FileHandle handle, unsigned char* buffer, std::size_t size);
// A count below `size` with a successful outcome is a short write: the disk,
// a quota or the file-size limit is full.
TransferResult write_file(FileHandle handle, const unsigned char* bytes, std::size_t size);
// Cuts the file at its current position (a write of 0 bytes).
DosOutcome truncate_here(FileHandle handle);
// The handle is released whatever the outcome.
DosOutcome close_handle(FileHandle handle);
// Puts the new version written through the handle in place, once the
// handle is closed (and before another file is opened). The file it replaces is kept as a copy under its name
// with the extension BAK (KLORDECK.DAT as KLORDECK.BAK), which takes that
// name only together with the new version; a failure leaves both files as
// they were. A file that could not be made there is a full directory (the
// extended error 52h), not a full disk.
DosOutcome keep_new_version(FileHandle handle);
void drop_new_versions();
// Deletes one normal file (function 41h). A read-only file is refused.
DosOutcome delete_file(const HostName& name);
// The normal files of a folder (functions 4Eh and 4Fh with attribute 0):
// no folders, devices or hidden (dot) files.
FolderListing normal_files_in(const HostName& folder);

}  // namespace platform
