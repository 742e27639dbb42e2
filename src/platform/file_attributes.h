// What a new version of a file keeps of the file it stands in for, as
// `cp --preserve=all` keeps it: the owner where the writer is root, the group
// where the writer may set it (root, or a member of that group), the
// permission bits with the access control list, and the extended
// attributes. Used inside the platform layer only.
#pragma once

namespace platform {

// Gives the new file open as `to` what it can of the old file open as
// `from`. Whatever cannot be copied, the new file never gets more access
// than the old one had: when its group is another one, that group gets no
// rights; when its permissions cannot be copied, only the owner's stay.
void copy_file_attributes(int from, int to);

}  // namespace platform
