// The DOS reads of the file services, which the host serves from blocks read
// ahead: what each read gives must be what a read of the file there gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_files.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace platform {
namespace {

using klordeck::testing_support::write_file;

constexpr std::size_t kDosRead = 512;

HostName host_name(const std::filesystem::path& path) {
    HostName name;
    for (const auto& part : path)
        if (part != "/") name.push_back(part.string());
    return name;
}

class DosFileReads : public ::testing::Test {
protected:
    FileHandle open_for_reading(const std::string& name) {
        const OpenResult opened = open_existing(host_name(folder_.path() / name), false);
        EXPECT_TRUE(opened.outcome.ok());
        return opened.handle;
    }
    // One DOS read; an empty text at the end of the file.
    static std::string dos_read(FileHandle handle) {
        std::string block(kDosRead, '\0');
        const TransferResult read = read_file(handle, reinterpret_cast<unsigned char*>(block.data()), kDosRead);
        EXPECT_TRUE(read.outcome.ok());
        block.resize(read.count);
        return block;
    }

    klordeck::testing_support::ScratchFolder folder_{"klordeck-dos-reads"};
};

std::string numbered_bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char('0' + i % 61);
    return bytes;
}

// Sizes about a DOS read and about the largest host read.
TEST_F(DosFileReads, EachReadGivesTheNextBlockOfTheFileWhole) {
    for (const std::size_t size : {0, 1, 511, 512, 513, 65535, 65536, 65537, 300000}) {
        SCOPED_TRACE(size);
        const std::string bytes = numbered_bytes(size);
        write_file("FILE.DAT", bytes);
        const FileHandle handle = open_for_reading("FILE.DAT");
        std::string all;
        for (std::string block = dos_read(handle); !block.empty(); block = dos_read(handle)) {
            EXPECT_EQ(block.size(), std::min(kDosRead, size - all.size())) << "at " << all.size();
            all += block;
        }
        EXPECT_EQ(all, bytes);
        EXPECT_EQ(dos_read(handle), "");
        EXPECT_TRUE(close_handle(handle).ok());
    }
}

TEST_F(DosFileReads, AFileThatGrowsAfterItsEndIsReadOn) {
    write_file("GROWS.DAT", numbered_bytes(700));
    const FileHandle handle = open_for_reading("GROWS.DAT");
    EXPECT_EQ(dos_read(handle).size(), kDosRead);
    EXPECT_EQ(dos_read(handle).size(), 700 - kDosRead);
    EXPECT_EQ(dos_read(handle), "");
    std::ofstream("GROWS.DAT", std::ios::binary | std::ios::app) << "more";
    EXPECT_EQ(dos_read(handle), "more");
    close_handle(handle);
}

// A closed handle's number comes back at the next open; what was read ahead
// of the old file must not be served as the new one's.
TEST_F(DosFileReads, AClosedHandlesBytesAreNotServedForTheNextFile) {
    write_file("OLD.DAT", std::string(5000, 'o'));
    write_file("NEW.DAT", std::string(5000, 'n'));
    const FileHandle old_handle = open_for_reading("OLD.DAT");
    dos_read(old_handle);
    dos_read(old_handle);  // the host has been read beyond these two blocks
    close_handle(old_handle);
    const FileHandle new_handle = open_for_reading("NEW.DAT");
    ASSERT_EQ(new_handle, old_handle);
    EXPECT_EQ(dos_read(new_handle), std::string(kDosRead, 'n'));
    close_handle(new_handle);
}

}  // namespace
}  // namespace platform
