// The DOS file services over the host in use: each call made on the host
// (platform/file_host.h), and the host's error, an errno value, answered as
// DOS answers it.
#include "platform/dos_files.h"

#include <cerrno>
#include <utility>

#include "platform/ascii_case.h"

namespace platform {

namespace {

// How each host error shows itself to the program: the DOS error code with
// its extended error, or the critical error DOS would have raised for it.
// A write that the disk, a quota or the file-size limit cannot take is a
// short write; a create that meets them found no room for the entry.
struct HostErrorRow {
    int host_error;
    uint16_t error;
    uint16_t extended;
    int critical;
    bool storage_full;
};

constexpr HostErrorRow kHostErrors[] = {
    {ENOENT, kDosFileNotFound, kDosFileNotFound, -1, false},
    {ENOTDIR, kDosPathNotFound, kDosPathNotFound, -1, false},
    {ENAMETOOLONG, kDosPathNotFound, kDosPathNotFound, -1, false},
    {ELOOP, kDosPathNotFound, kDosPathNotFound, -1, false},
    {EACCES, kDosAccessDenied, kDosAccessDenied, -1, false},
    {EPERM, kDosAccessDenied, kDosAccessDenied, -1, false},  // immutable or append-only
    {EISDIR, kDosAccessDenied, kDosAccessDenied, -1, false},
    {ETXTBSY, kDosAccessDenied, kDosSharingViolation, -1, false},
    {EBUSY, kDosAccessDenied, kDosSharingViolation, -1, false},
    {EAGAIN, kDosAccessDenied, kDosLockViolation, -1, false},  // a mandatory lock
    {EMFILE, kDosTooManyOpenFiles, kDosTooManyOpenFiles, -1, false},
    {ENFILE, kDosTooManyOpenFiles, kDosTooManyOpenFiles, -1, false},
    {ENOSPC, kDosAccessDenied, kDosCannotMakeEntry, -1, true},
    {EDQUOT, kDosAccessDenied, kDosCannotMakeEntry, -1, true},
    {EFBIG, kDosAccessDenied, kDosCannotMakeEntry, -1, true},
    {EBADF, kDosInvalidHandle, kDosInvalidHandle, -1, false},
    {EROFS, 0, 0, kCriticalWriteProtected, false},
    {ENXIO, 0, 0, kCriticalUnknownUnit, false},
    {ENODEV, 0, 0, kCriticalUnknownUnit, false},
    {ENOMEDIUM, 0, 0, kCriticalNotReady, false},
    {EMEDIUMTYPE, 0, 0, kCriticalMediaUnknown, false},
    {EIO, 0, 0, kCriticalGeneralFailure, false},
};

// Any other host failure is a general failure of the drive.
constexpr HostErrorRow kOtherHostError{0, 0, 0, kCriticalGeneralFailure, false};

const HostErrorRow& row_of(int host_error) {
    for (const HostErrorRow& row : kHostErrors)
        if (row.host_error == host_error) return row;
    return kOtherHostError;
}

DosOutcome outcome_of(int host_error) {
    const HostErrorRow& row = row_of(host_error);
    DosOutcome outcome;
    if (row.critical >= 0) outcome.critical = row.critical;
    else outcome.error = row.error, outcome.extended = row.extended;
    return outcome;
}

// --- DOS's answers --------------------------------------------------------

FileHost* host_in_use = nullptr;

// A write, sync or close: full storage is the disk full.
DosOutcome stored_as_dos(int host_error) {
    if (host_error == 0) return DosOutcome{};
    if (row_of(host_error).storage_full) return DosOutcome{0, 0, -1, true};
    return outcome_of(host_error);
}

OpenResult opened_as_dos(const HostOpened& opened) {
    if (opened.host_error != 0) return {outcome_of(opened.host_error)};
    return {DosOutcome{}, opened.handle};
}

DosOutcome done_as_dos(int host_error) { return host_error == 0 ? DosOutcome{} : outcome_of(host_error); }

}  // namespace

void use_file_host(FileHost& host) { host_in_use = &host; }

std::optional<HostName> current_directory() { return host_in_use->current_directory(); }

std::string dos_path_form(const HostName& name) {
    std::string dos = "C:";
    for (const std::string& component : name) dos += "\\" + upper_ascii(component);
    if (name.empty()) dos += "\\";
    return dos;
}

OpenResult open_existing(const HostName& name, bool for_writing) {
    return opened_as_dos(host_in_use->open_existing(name, for_writing));
}

OpenResult create_file(const HostName& name) { return opened_as_dos(host_in_use->create_file(name)); }

TransferResult read_file(FileHandle handle, unsigned char* buffer, std::size_t size) {
    const HostTransfer read = host_in_use->read(handle, buffer, size);
    if (read.host_error != 0) return {outcome_of(read.host_error)};
    return {DosOutcome{}, read.count};
}

TransferResult write_file(FileHandle handle, const unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const HostTransfer written = host_in_use->write(handle, bytes + done, size - done);
        if (written.host_error == 0 && written.count > 0) {
            done += written.count;
            continue;
        }
        // A write that stores nothing has found the disk full.
        const int host_error = written.host_error != 0 ? written.host_error : ENOSPC;
        if (row_of(host_error).storage_full) return {DosOutcome{}, done};
        return {outcome_of(host_error), done};
    }
    return {DosOutcome{}, done};
}

DosOutcome truncate_here(FileHandle handle) { return done_as_dos(host_in_use->truncate_here(handle)); }

DosOutcome close_handle(FileHandle handle) { return stored_as_dos(host_in_use->close(handle)); }

DosOutcome keep_new_version(FileHandle handle) {
    const HostKept kept = host_in_use->keep_new_version(handle);
    if (kept.making_entry && row_of(kept.host_error).storage_full) return outcome_of(kept.host_error);
    return stored_as_dos(kept.host_error);
}

void drop_new_versions() { host_in_use->drop_new_versions(); }

DosOutcome delete_file(const HostName& name) { return done_as_dos(host_in_use->remove(name)); }

FolderListing normal_files_in(const HostName& folder) {
    HostFolder listing = host_in_use->normal_files_in(folder);
    return {done_as_dos(listing.host_error), std::move(listing.names)};
}

}  // namespace platform
