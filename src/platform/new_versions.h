// New versions of files, for the DOS file services (platform/dos_files.h):
// a file written is written as a new file beside the file it replaces
// (platform/scratch_file.h), and takes the file's place only when it is
// kept. Used inside the platform layer only; errors are host errors.
#pragma once

#include <string>

#include "platform/file_host.h"

namespace platform {

// Begins a new version of the file at path (symbolic links followed to the
// file they lead to), empty. When the file exists, `old_file` is open on it
// and the new version gets what it can of it (platform/file_attributes.h);
// -1 for a file not there yet. The handle is open for writing; the program
// closes it when done.
HostOpened begin_new_version(const std::string& path, int old_file);

// Puts the new version written through the handle in place. Under a lock
// on the folder of the file it replaces, so that two runs do it one after
// the other: the file is copied as a new version of its backup,
// NAME.BAK (a file whose extension is BAK gets none), then the backup's new
// version and the file's take their names together. A failure leaves the
// file and its backup as they were, and the new version is dropped.
HostKept put_new_version_in_place(FileHandle handle);

// Removes every new version not kept.
void drop_all_new_versions();

}  // namespace platform
