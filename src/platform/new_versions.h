// New versions of files, for the DOS file services (platform/dos_files.h):
// a file written is written beside the file it replaces, as a scratch file
// (platform/scratch_file.h), and takes the file's place only when it is
// kept. Used inside the platform layer only; errors are host errors.
#pragma once

#include <string>

#include "platform/file_host.h"

namespace platform {

// Begins a new version of the file at path (symbolic links followed to the
// file they lead to), empty, with the old file's owner and permission bits
// when there is one. The handle is open for writing; the program closes it
// when done. What killed runs left beside the file is the caller's to
// remove first (remove_abandoned_scratch_files_beside).
HostOpened begin_new_version(const std::string& path);

// Puts every new version in place, in the order they were begun: first the
// file it replaces is copied under its name with the extension BAK (a file
// whose extension is BAK is not copied), then the new version is renamed
// over it. Stops at the first failure, dropping that version; the rest wait
// for drop_all_new_versions().
int keep_all_new_versions();
void drop_all_new_versions();

}  // namespace platform
