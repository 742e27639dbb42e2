// The list an update starts from: the lines of the data file as it stands,
// grouped by the base name play mode reads at their front, so that each
// file of the listing finds its lines at once however long the list is.
#pragma once

#include "core/text.h"

namespace klordeck {

// Reads the named file under file_number, by the text files' line rules,
// and closes it again. A file that does not exist is an empty list; one
// that cannot be read raises the error play mode would raise for it. Lines
// whose base name play mode would refuse are left out.
void read_old_list(const Text& name, int file_number);

// True when lines of the old list name base_name, in either case. The first
// time, those lines are written to file_number, each as it was read, in the
// list's order; after that the name writes nothing more, so a name that the
// listing holds twice (two spellings of one name) gets its lines once.
bool write_old_lines_named(const Text& base_name, int file_number);

}  // namespace klordeck
