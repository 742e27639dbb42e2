// The program's own command interpreter, which stands in for the DOS one
// when the environment names none. It knows what the program's commands
// need and no more:
//   - words are separated by blanks and tabs;
//   - "<" file, "> file" and ">> file" redirect standard input, standard
//     output and standard output appending, with or without blanks around
//     them; a later redirection of the same handle wins;
//   - DIR (either case) is built in; its first word that is no switch (a
//     word beginning with "/") is the file pattern, switches are passed over;
//   - any other command is a program: a name with a "/" is a path, any other
//     name is looked for on PATH, first as written, then in lower case (so
//     KLOR finds klor); it runs with the remaining words as its arguments.
//     A command that is not found, or cannot be run, writes "Bad command or
//     file name".
// Its exit status is a shell's: the program's own, or 127 for a command
// that is not found, 126 for one found that cannot be run, 1 when a
// redirection fails and 2 for a redirection without a file name.
// No other character is special and nothing is expanded: no quotes, no
// variables, no wildcards (DIR's own pattern aside).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Redirection {
    enum class Kind { input, output, append };
    Kind kind;
    std::string file;
    bool operator==(const Redirection&) const = default;
};

struct CommandWords {
    std::vector<std::string> words;
    std::vector<Redirection> redirections;  // in the order written
    bool complete = true;                   // false: a redirection without a file name
};

CommandWords split_command_line(std::string_view line);

// The paths to try for a program, in order. path_value is PATH's text; an
// empty element of it is the current folder.
std::vector<std::string> program_candidates(std::string_view name, std::string_view path_value);

// The interpreter's work in a child process: arguments as the DOS interpreter
// gets them ("/C" and the command line; none: nothing to do). Replaces the
// process with the program it runs, or leaves it with _exit with the status
// above (0 when a built-in command was carried out). A "> file" is made anew
// and takes its name only when whole; when the output cannot be written
// whole (a full disk, no memory), no file of that name is left at all, and
// one line on the console says so. Where the child runs out of file
// handles (EMFILE, ENFILE), it writes the host error, an int, to report_fd
// and leaves.
[[noreturn]] void run_interpreter_in_child(const std::vector<std::string>& arguments, int report_fd);

}  // namespace platform
