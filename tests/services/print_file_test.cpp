// Print statements aimed at a file, through the text files: the bytes in
// order, CR LF line ends, and no fit rule (a file's lines are never broken).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ending.h"
#include "services/screen.h"
#include "services/text_file.h"
#include "support/ending_capture.h"
#include "support/files_closed_at_ending.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace klordeck {
namespace {

namespace fs = std::filesystem;

class PrintToFile : public ::testing::Test {
private:
    testing_support::FilesClosedAtEnding closing_;
    testing_support::ScratchFolder folder_{"klordeck-print"};
};

TEST_F(PrintToFile, WritesTheItemsInOrderWithCrLfAndNeverBreaksALine) {
    const std::string long_text(300, 'd');
    const auto ended = testing_support::run_to_ending([&] {
        open_file("KLORDECK.DAT", 2, FileMode::output);
        print_items(2, {"ABC     "}, true);
        print_items(2, {"DEF"}, false);
        print_items(2, {" ", long_text}, true);
        print_items(2, {Text("a\rb\0c", 5)}, true);  // bytes as they are
        close_file(2);
    });
    EXPECT_EQ(current_error_number(), 0) << ended.output;
    EXPECT_EQ(testing_support::read_file("KLORDECK.DAT"),
              "ABC     \r\nDEF " + long_text + "\r\n" + std::string("a\rb\0c\r\n", 7));
}

TEST_F(PrintToFile, AFileThatIsNotOpenForOutputIsAnErrorBeforeAnythingIsWritten) {
    const auto ended = testing_support::run_to_ending([] { print_items(3, {"lost"}, true); });
    EXPECT_EQ(current_error_number(), kBadFileNameOrNumber);
    EXPECT_EQ(ended.output.find("lost"), std::string::npos);
}

}  // namespace
}  // namespace klordeck
