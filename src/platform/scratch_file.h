// A file replaced whole. Its new contents are written to a new file beside
// it that has no name at all (an anonymous file of the host), and the new
// file takes the old one's place in one rename: whoever opens the name sees
// the old file or the new one, never a part, and a run that ends early
// leaves nothing behind.
//
// A new file is given a private name, "NAME.unfinished-PID", only for the
// rename, or from the start where the file system has no anonymous files.
// It is locked for as long as its writer holds it open, so a file of that
// name that nobody holds was left by a run that ended before it finished (a
// crash, SIGKILL). Such left-overs are removed only where a file of that
// very name is about to be made: the names of this one pattern, beside the
// file they were to replace, when no writer holds them; nothing else is
// ever removed. Used inside the platform layer, and by the player for the
// WAV files it writes.
#pragma once

#include <string>

namespace platform {

struct ScratchFile {
    std::string target;  // the file it is to replace
    std::string path;    // its private name beside the target; empty while it has none
    int fd = -1;         // open for writing, holding the lock
};

// Makes the new file beside target, as DOS makes a new file: its
// permission bits 0666 less the umask, yet never read-only (the owner may
// always write it). Gives 0, or the host error.
int create_scratch_file(const std::string& target, ScratchFile& scratch);

// Gives the new file its private name beside the target, if it has none
// yet. Gives 0, or the host error.
int name_scratch_file(ScratchFile& scratch);

// Names the new file and renames it over its target (a symbolic link at the
// target's name is replaced, not followed), then closes it. Gives 0, or the
// host error; on failure the new file is removed. Either way it is closed.
int put_scratch_file_in_place(ScratchFile& scratch);

// Deletes the new file (its private name, if it has one) and closes it.
void remove_scratch_file(ScratchFile& scratch);

// Closes the new file and forgets its private name, which it no longer has
// (another name was given to it, or it was renamed).
void close_scratch_file(ScratchFile& scratch);

// A name of the private pattern beside target that is free now: for a
// second name that stands aside for a moment.
int link_under_private_name(const std::string& existing, const std::string& target, std::string& name);

// The file a name stands for: symbolic links followed to the name of the
// file they lead to (which need not exist). The name itself when it is no
// link, or when the links go round in a loop.
std::string final_target(const std::string& path);

}  // namespace platform
