/*
 * Runs each way the program can end inside run_to_ending, which hands back the output and exit
 * status so that the test itself goes on. Error reports are checked for their text, their address
 * and the cases without one; the endings are checked for output, status and the signal left in
 * ending_signal. The last test replaces the step that closes files, to see an error raised while
 * an ending is already under way.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <vector>

#include "core/call_site.h"
#include "core/ending.h"
#include "support/ending_capture.h"

namespace klordeck {
namespace {

using testing_support::run_to_ending;

TEST(ErrorReport, IsOneLineBetweenTwoLineBreaks) {
    const auto ended = run_to_ending([] { raise_error(kFileNotFound); });
    EXPECT_TRUE(std::regex_match(
        ended.output, std::regex("\r\nFile not found in module KLORDECK at address [0-9A-F]{4}:[0-9A-F]{4}\r\n")))
        << ended.output;
    EXPECT_EQ(ended.status, 53);
}

TEST(ErrorReport, NamesTheOutermostServiceCallTheSameWayEveryTime) {
    // Both reports come from this one lambda, so outer is constructed at the same source place
    // each time and the address must not change with the line that calls the lambda.
    auto report_from_here = [] {
        return run_to_ending([] {
                   ServiceCall outer;  // the mode's call
                   ServiceCall inner;  // a service calling another
                   raise_error(kDiskFull);
               })
            .output;
    };
    const std::string first = report_from_here();
    EXPECT_EQ(first, report_from_here());
    // Only the segment half of the address is compared, since this line is not the one where outer
    // was constructed.
    const CallSite here = call_site_of(SourcePlace::current());
    char address[10];
    std::snprintf(address, sizeof address, "%04X:", unsigned(here.segment));
    EXPECT_NE(first.find(std::string("at address ") + address), std::string::npos) << first;
}

TEST(ErrorReport, UnknownNumbersAreUnprintableAndStartupErrorsHaveNoLocation) {
    EXPECT_EQ(message_text(0x10AA), "Unprintable error");
    auto ended = run_to_ending([] { raise_error(200); });
    // Two line-break bytes and the 17 of the message make 19; the location that follows is left
    // out of the comparison.
    EXPECT_EQ(ended.output.substr(0, 19), "\r\nUnprintable error");
    EXPECT_EQ(ended.status, 200);

    ended = run_to_ending([] { raise_error(kRequiresDos210); });
    EXPECT_EQ(ended.output, "\r\nRequires DOS 2.10 or later\r\n");
    EXPECT_EQ(ended.status, 255);
}

// The ending signal is the one the program dies of at the very end, so
// that its parent sees the death by it.
TEST(Endings, GiveTheirTextsExitStatusesAndEndingSignals) {
    const struct {
        const char* name;
        void (*ending)();
        const char* output;
        int status;
        int signal;
    } cases[] = {
        {"normal end", [] { end_program(); }, "", 0, 0},
        {"normal end after a failing player", [] { end_program(3); }, "", 3, 0},
        {"break", [] { break_ending(); }, "*Break*", 130, SIGINT},
        {"command ended by Ctrl-C", [] { command_break_ending(); }, "*Break*", 130, SIGINT},
        {"signal", [] { signal_ending(SIGTERM); }, "", 128 + SIGTERM, SIGTERM},
        {"error", [] { raise_error(kRequiresDos210); }, "\r\nRequires DOS 2.10 or later\r\n", 255, 0},
    };
    for (const auto& c : cases) {
        const auto ended = run_to_ending(c.ending);
        EXPECT_EQ(ended.output, c.output) << c.name;
        EXPECT_EQ(ended.status, c.status) << c.name;
        // Read before the next case runs. The error case follows the signal case and expects 0, so
        // a signal left over from an earlier ending would show here.
        EXPECT_EQ(ending_signal(), c.signal) << c.name;
    }
}

// The file service's added step, failing once while it writes a file out.
std::vector<std::string> closing_log;
int failures_left = 0;
void close_files_failing_once() {
    closing_log.push_back("close");
    // The count drops on every call, failing or not. Starting from 1, the first call raises the
    // error and leaves 0, the second passes and leaves -1; the log entry is made before the raise,
    // so both calls are counted.
    if (failures_left-- > 0) raise_error(kDiskFull);
}

TEST(Endings, AFailureWhileFilesAreClosedIsReportedAndTheClosingStartsAgain) {
    const testing_support::KeptEndingSteps kept;
    added_steps().close_all_files = close_files_failing_once;
    closing_log.clear();
    failures_left = 1;
    const auto ended = run_to_ending([] { end_program(); });
    EXPECT_EQ(closing_log.size(), 2u);
    EXPECT_EQ(ended.output.find("\r\nDisk full in module KLORDECK"), 0u) << ended.output;
    EXPECT_EQ(ended.status, 61);

    // After a break the failure's status stands too, and no signal ends it.
    failures_left = 1;
    // The count has to be set again because the run before left it at -1. The expected status is
    // 61 rather than the 130 of an undisturbed break.
    EXPECT_EQ(run_to_ending([] { break_ending(); }).status, 61);
    EXPECT_EQ(ending_signal(), 0);
}

}  // namespace
}  // namespace klordeck
