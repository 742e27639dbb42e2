#include "builder/build_mode.h"

#include "builder/old_list.h"
#include "core/command_tail.h"
#include "core/ending.h"
#include "services/command.h"
#include "services/key_poll.h"
#include "services/line_entry.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace klordeck {

namespace {

// Sub-modes, from the second letter of the command tail.
constexpr int kWriteEveryName = 0;            // any other letter
constexpr int kAskInclude = 1;                // E
constexpr int kAskDescription = 2;            // D
constexpr int kAskIncludeAndDescription = 3;  // B
constexpr int kUpdate = 4;                    // U

constexpr int kListingFile = 1;
constexpr int kDataFile = 2;
// The list an update starts from is read under the number play mode reads
// it under, which is free again before the listing is opened.
constexpr int kOldListFile = 1;

const Text kListingCommand = "DIR *.VOC > TEMP.DAT";
const Text kIncludePrompt = "Include in Data File (Y/N): ";
const Text kDescriptionPrompt = "Description for .Voc file: ";

// Build mode's values: globals that start empty or zero and live for the
// whole run.
int sub_mode = 0;
Text listing_line;
int name_length = 0;
Text key_text;
int include_flag = 0;
Text description_text;

// Columns 1 to 8 of a listing line: the base name padded with blanks.
Text padded_name() { return left_part(listing_line, 8); }

// The base name and the blank after it: up to the first blank among
// columns 2 to 8, or 9 columns when there is none.
void scan_name_length() {
    name_length = 9;
    for (int i = 2; i <= 8; ++i) {
        if (text_equal(right_part(left_part(listing_line, i), 1), " ")) {
            name_length = i;
            return;
        }
    }
}

Text name_part() { return left_part(listing_line, name_length); }

// Polls until Y or N comes, either case; every other key, Ctrl-C and
// extended keys included, is passed over without a word.
Text yes_or_no() {
    for (;;) {
        key_text = key_poll();
        if (text_equal(key_text, "")) continue;
        const Text answer = upper_case(key_text);
        if (text_equal(answer, "Y") || text_equal(answer, "N")) return answer;
    }
}

void ask_include_padded_name() {
    print_items(kScreen, {kIncludePrompt, padded_name()}, true);
    if (text_equal(yes_or_no(), "Y")) print_items(kDataFile, {padded_name()}, true);
}

void ask_include_name_part() {
    print_items(kScreen, {kIncludePrompt, name_part()}, true);
    include_flag = text_equal(yes_or_no(), "Y") ? 1 : 0;
}

void describe_entry() {
    scan_name_length();
    if (sub_mode == kAskIncludeAndDescription) {
        ask_include_name_part();
        if (include_flag == 0) return;
    }
    print_items(kDataFile, {name_part()}, false);
    print_items(kScreen, {kDescriptionPrompt, name_part()}, true);
    description_text = line_entry();
    print_items(kDataFile, {" ", description_text}, true);
}

// The file's lines of the old list, as they were; a file that the old list
// does not name is asked for as sub-mode 2 asks.
void update_entry() {
    scan_name_length();
    const Text base_name = left_part(listing_line, name_length - 1);
    if (!write_old_lines_named(base_name, kDataFile)) describe_entry();
}

void handle_entry() {
    switch (sub_mode) {
        case kWriteEveryName: print_items(kDataFile, {padded_name()}, true); break;
        case kAskInclude: ask_include_padded_name(); break;
        case kAskDescription:
        case kAskIncludeAndDescription: describe_entry(); break;
        case kUpdate: update_entry(); break;
    }
}

// A line of the listing describes a VOC file when columns 10 to 12 hold
// exactly "VOC".
bool is_voc_line() { return text_equal(middle_part(listing_line, 10, 3), "VOC"); }

}  // namespace

void run_build_mode() {
    sub_mode = build_sub_mode();
    // Read before anything is run or written, so that a list that cannot be
    // read ends the run with nothing touched.
    if (sub_mode == kUpdate) read_old_list("KLORDECK.DAT", kOldListFile);
    // A listing command that failed has left no listing to read, or one
    // that is not whole: the list is not touched.
    if (run_command(kListingCommand) != 0) raise_error(kFileNotFound);
    open_file("TEMP.DAT", kListingFile, FileMode::input);
    open_file("KLORDECK.DAT", kDataFile, FileMode::output);
    while (!at_end(kListingFile)) {
        listing_line = read_line(kListingFile);
        if (is_voc_line()) handle_entry();
    }
    // The new list takes its place as its file is closed; a listing that
    // cannot be deleted afterwards is reported, and the list stands.
    close_all_files();
    delete_files("TEMP.DAT");
    end_program();
}

}  // namespace klordeck
