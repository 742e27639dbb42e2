// run_command: the command line goes to the command interpreter the
// environment names ("COMSPEC="), or to the program's own one, as "/C" and
// the command line; the program waits for it. Around the run the child gets
// the terminal as the program found it (the user's mode, the cursor in its
// start shape), and the program takes it back afterwards, keeping the mode
// the child left as the one to put back.
//
// What the command did is not looked at, but how it ended is: its exit
// status is given to the caller, a command ended by Ctrl-C is the break,
// one killed by another signal ends the program as that signal would, and
// a terminating signal that reached the program while the command ran ends
// it once the command has ended. A command that could not start for want of
// file handles is "Too many files".
#include "services/command.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/call_site.h"
#include "core/ending.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "services/screen.h"

namespace klordeck {

namespace {

constexpr std::size_t kLongestCommandLine = 124;
constexpr std::string_view kInterpreterEntry = "COMSPEC=";

// What the interpreter is given after its name: DOS's tail "/C command" as
// two arguments. An empty command line starts the interpreter without a
// command.
std::vector<Text> interpreter_tail(const Text& command_line) {
    if (command_line.empty()) return {};
    return {"/C", command_line};
}

// The first environment string that begins with "COMSPEC=", exactly so;
// none: the program's own interpreter stands in for "\COMMAND.COM".
std::optional<Text> named_interpreter() {
    for (const std::string& entry : platform::environment_strings()) {
        if (entry.starts_with(kInterpreterEntry)) return entry.substr(kInterpreterEntry.size());
    }
    return std::nullopt;
}

// One line, as a run-time error report stands: "DIR *.VOC > TEMP.DAT ended
// by signal 9 (Killed)".
void report_killed_command(const Text& command_line, int signal_number) {
    platform::stdout_write("\r\n" + command_line + " ended by signal " + std::to_string(signal_number) + " (" +
                           platform::signal_description(signal_number) + ")\r\n");
}

}  // namespace

int run_command(const Text& command_line, const SourcePlace& where) {
    ServiceCall call(where);
    if (command_line.size() > kLongestCommandLine) raise_error(kIllegalFunctionCall, where);
    const std::vector<Text> tail = interpreter_tail(command_line);
    const std::optional<Text> interpreter = named_interpreter();

    platform::reset_terminal_mode();
    screen_before_command();
    const platform::ChildEnd end = platform::run_interpreter_and_wait(interpreter, tail);
    platform::take_terminal_back(end.killed_by != 0);
    screen_after_command();

    platform::check_termination();
    if (end.outcome == platform::RunOutcome::out_of_memory) raise_error(kOutOfMemory, where);
    if (end.outcome == platform::RunOutcome::cannot_run) raise_error(kIllegalFunctionCall, where);
    if (end.outcome == platform::RunOutcome::too_many_files) raise_error(kTooManyFiles, where);
    if (end.interrupted) command_break_ending();
    if (end.killed_by != 0) {
        report_killed_command(command_line, end.killed_by);
        signal_ending(end.killed_by);
    }
    return end.exit_status;
}

}  // namespace klordeck
