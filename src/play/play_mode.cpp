#include "play/play_mode.h"

#include <algorithm>
#include <cstdint>

#include "core/command_tail.h"
#include "core/ending.h"
#include "play/random_source.h"
#include "services/command.h"
#include "services/entry_line.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace klordeck {

namespace {

constexpr int kDataFile = 1;
const Text kDataFileName = "KLORDECK.DAT";

// Play mode's values: globals that start empty or zero and live for the
// whole run.
float entry_count = 0;
float chosen_line_number = 0;
Text chosen_line;
Text base_name;
int show_description = 0;
Text player_command;
RandomState random_state;

// Every line counts, one at a time, into a single-precision Number: exact
// up to 2^24 lines, where adding one no longer changes it.
float counted_number(std::uint64_t lines) { return static_cast<float>(std::min<std::uint64_t>(lines, 1u << 24)); }

void print_format_help() {
    print_items(kScreen, {"The format of the Klordeck file is as follows:"}, true);
    print_items(kScreen, {"Filename Description"}, true);
    print_items(kScreen, {"Filename Description"}, true);
    print_items(kScreen, {"etc."}, true);
}

}  // namespace

void run_play_mode() {
    open_file(kDataFileName, kDataFile, FileMode::input);
    entry_count = counted_number(skip_to_end(kDataFile));
    close_file(kDataFile);
    open_file(kDataFileName, kDataFile, FileMode::input);
    if (entry_count < 2) {
        print_format_help();
        end_program();  // file #1 is closed by the ending steps
    }

    seed(random_state, time_of_day_value());
    chosen_line_number = pick_line_number(next_random_value(random_state), entry_count);
    // The chosen line number is at most the count, and the file is the one
    // just counted, so no end-of-file test is needed.
    const auto lines_to_read = static_cast<std::uint64_t>(chosen_line_number);
    skip_lines(kDataFile, lines_to_read - 1);
    chosen_line = read_line(kDataFile);

    base_name = base_name_of(chosen_line);
    show_description = show_description_flag();
    player_command = player_command_for(base_name);
    // The base name comes from a file anyone may have written, and these
    // bytes would steer the command line: the interpreter acts on "<", ">"
    // and "|" (a name such as A>B would write over the file B), a tab splits
    // the name into words the player would take as options, and a control
    // byte reaches the terminal. No DOS file name holds them: refuse it.
    if (holds_refused_character(base_name)) raise_error(kBadFileName);
    if (show_description == 1) print_items(kScreen, {description_of(chosen_line)}, true);
    // A player that failed (a sound it could not play, no player at all)
    // fails the run: its status is the program's.
    end_program(run_command(player_command));
}

}  // namespace klordeck
