#include "platform/file_attributes.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The owner and the group in one call where the writer is root; otherwise
// the group alone, which a member of it may set.
void copy_owner(const struct stat& old, int to) {
    if (fchown(to, old.st_uid, old.st_gid) == 0) return;
    if (fchown(to, uid_t(-1), old.st_gid) != 0) {}
}

}  // namespace

void copy_file_attributes(int from, int to) {
    struct stat old;
    if (fstat(from, &old) != 0) {
        fchmod(to, S_IRUSR | S_IWUSR);
        return;
    }
    copy_owner(old, to);
    // The libraries report through an error context; without one they
    // only give the outcome.
    const bool permissions_copied = perm_copy_fd("", from, "", to, nullptr) == 0;
    attr_copy_fd("", from, "", to, nullptr, nullptr);  // what cannot be copied gives no access

    struct stat now;
    if (!permissions_copied) {
        fchmod(to, old.st_mode & S_IRWXU);
    } else if (fstat(to, &now) == 0 && now.st_gid != old.st_gid) {
        // Another group than the old file's: the old group's rights (and
        // with an access control list its mask) are not given to it.
        fchmod(to, now.st_mode & 07777 & ~S_IRWXG);
    }
}

}  // namespace platform
