// A file replaced whole. Its new contents are written to a scratch file
// beside it, "NAME.unfinished-PID", and the scratch file takes its place in
// one rename: whoever opens the name sees the old file or the new one, never
// a part, and a run that ends early leaves the old file as it was.
//
// The scratch file is locked for as long as its writer holds it open, so a
// scratch file that nobody holds is one that a run which ended before it
// finished (a crash, SIGKILL) left behind. Used inside the platform layer,
// and by the player for the WAV files it writes.
#pragma once

#include <string>

namespace platform {

struct ScratchFile {
    std::string path;    // the scratch file
    std::string target;  // the file it is to replace
    int fd = -1;         // open for writing, holding the lock
};

// Makes the scratch file beside target, as a new file is made (its
// permission bits 0666 less the umask). Gives 0, or the host error.
int create_scratch_file(const std::string& target, ScratchFile& scratch);

// Removes the scratch files in the folder of path that no writer holds:
// those that runs which ended before they finished left behind.
void remove_abandoned_scratch_files_beside(const std::string& path);

// Renames the scratch file over its target (a symbolic link at the target's
// name is replaced, not followed) and closes it. Gives 0, or the host error;
// either way the scratch file is closed.
int put_scratch_file_in_place(ScratchFile& scratch);

// Deletes the scratch file and closes it.
void remove_scratch_file(ScratchFile& scratch);

// The file a name stands for: symbolic links followed to the name of the
// file they lead to (which need not exist). The name itself when it is no
// link, or when the links go round in a loop.
std::string final_target(const std::string& path);

}  // namespace platform
