// The full path of a file name, built as DOS builds it: the drive, the
// current directory unless the name starts at the root, "." and ".."
// taken out, letters upper-cased. The host has the one drive C:, whose
// current directory is the process's working directory.
#pragma once

#include <vector>

#include "core/text.h"

namespace klordeck {

struct FullPath {
    Text dos;                      // "C:\DIR\NAME.EXT", upper case: what the open-file table compares
    std::vector<Text> components;  // the same path on the host, from the root, case as named
    bool wildcards = false;        // "*" or "?" in the last part
};

// Raises "Bad file name" for an invalid name (a byte below 20h, one of
// "+,:;<=>[]| or a double quote, ".." above the root, a path longer than
// the host allows, a wildcard outside the last part or, unless allowed, in
// it) and "Device unavailable" for a drive without a current directory.
FullPath full_path(const Text& name, bool wildcards_allowed);

}  // namespace klordeck
