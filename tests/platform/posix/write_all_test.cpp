// Writing whole buffers, and what a refused write gives back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/write_all.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace platform {
namespace {

TEST(WriteAll, WritesEveryByteOrGivesTheHostsError) {
    const klordeck::testing_support::ScratchFolder folder{"klordeck-write-all"};
    const std::string path = (folder.path() / "OUT").string();
    const std::string bytes(300000, 'x');  // more than a pipe or one write may take
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write_all(fd, bytes), 0);
    close(fd);
    EXPECT_EQ(klordeck::testing_support::read_file(path), bytes);

    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(write_all(full, "x"), ENOSPC);
    close(full);
    EXPECT_EQ(write_all(-1, "x"), EBADF);
}

}  // namespace
}  // namespace platform
