// Start-up: the DOS version test before anything else.
#include "program/main_routine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/terminal_keyboard.h"
#include "support/fake_dos.h"
#include "support/scratch_folder.h"

namespace klordeck {
namespace {

struct VersionCase {
    platform::DosVersion version;
    std::string output;
    int status;
};

TEST(StartUp, RefusesDosOlderThan210) {
    const VersionCase cases[] = {
        {{1, 10}, "", 0},
        {{2, 0}, "\r\nRequires DOS 2.10 or later\r\n", 255},
        {{2, 10}, "", 0},
        {{2, 11}, "", 0},
    };
    const testing_support::ScratchFolder empty("klordeck-startup");
    for (const VersionCase& c : cases) {
        testing_support::FakeDos dos(c.version, " XD");  // play mode
        testing::internal::CaptureStdout();
        // At no terminal, as every in-process test.
        const int status = run_program({dos, platform::host_file_system(), platform::terminal_keyboard(), {}});
        const std::string output = testing::internal::GetCapturedStdout();
        // Versions that pass go on to play mode, which finds no data file.
        if (c.version.major * 256 + c.version.minor >= 2 * 256 + 10) {
            EXPECT_TRUE(output.starts_with("\r\nFile not found in module KLORDECK")) << output;
            EXPECT_EQ(status, 53);
        } else {
            EXPECT_EQ(output, c.output) << c.version.major << "." << c.version.minor;
            EXPECT_EQ(status, c.status);
        }
    }
}

}  // namespace
}  // namespace klordeck
