// Start-up: the DOS version test before anything else.
#include "program/main_routine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/terminal_keyboard.h"
#include "support/ending_capture.h"
#include "support/fake_dos.h"
#include "support/scratch_folder.h"

namespace klordeck {
namespace {

struct VersionCase {
    platform::DosVersion version;
    std::string output;
    bool whole;  // the whole output, or only its start
    int status;
};

TEST(StartUp, RefusesDosOlderThan210) {
    // Versions that pass go on to play mode, which finds no data file; its
    // report goes on with an address.
    const VersionCase cases[] = {
        {{1, 10}, "", true, 0},
        {{2, 0}, "\r\nRequires DOS 2.10 or later\r\n", true, 255},
        {{2, 10}, "\r\nFile not found in module KLORDECK", false, 53},
        {{2, 11}, "\r\nFile not found in module KLORDECK", false, 53},
    };
    const testing_support::ScratchFolder empty("klordeck-startup");
    const testing_support::KeptEndingSteps kept;  // start-up adds the services' steps
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version.major << "." << c.version.minor);
        testing_support::FakeDos dos(c.version, " XD");  // play mode
        testing::internal::CaptureStdout();
        // At no terminal, as every in-process test.
        const int status = run_program({dos, platform::host_file_system(), platform::terminal_keyboard(), {}});
        const std::string output = testing::internal::GetCapturedStdout();
        if (c.whole) EXPECT_EQ(output, c.output);
        else EXPECT_TRUE(output.starts_with(c.output)) << output;
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
}  // namespace klordeck
