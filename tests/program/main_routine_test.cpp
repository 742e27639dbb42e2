// Start-up: the DOS version test before anything else.
#include "program/main_routine.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ending.h"
#include "platform/dos.h"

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
    platform::set_command_tail_for_test(" XD");  // play mode
    for (const VersionCase& c : cases) {
        platform::set_dos_version_for_test(c.version);
        testing::internal::CaptureStdout();
        const int status = run_program();
        const std::string output = testing::internal::GetCapturedStdout();
        // Versions that pass go on to play mode, which needs its data file.
        if (c.version.major * 256 + c.version.minor >= 2 * 256 + 10) {
            EXPECT_EQ(output.find("Requires"), std::string::npos) << output;
        } else {
            EXPECT_EQ(output, c.output) << c.version.major << "." << c.version.minor;
            EXPECT_EQ(status, c.status);
        }
    }
    platform::reset_dos_version_for_test();
}

}  // namespace
}  // namespace klordeck
