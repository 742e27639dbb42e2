// A small program for the whole-program tests of the text files: it runs
// the file operations named on its command line through the program's own
// services and ends through the program's own ending steps, so that a test
// can run them as another user or under a file-size limit.
//
//   in N NAME     open NAME for input as file N
//   out N NAME    open NAME for output as file N
//   print N TEXT  write TEXT and CR LF to file N
//   fill N COUNT  write COUNT bytes "x" to file N
//   read N        read a line of file N and show it between brackets
//   close N       close file N
//   delete NAME   delete the files NAME matches
#include <string>
#include <vector>

#include "core/ending.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos_files.h"
#include "services/text_file.h"

namespace {

using namespace klordeck;

void run(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& op = words[i];
        auto next = [&] { return i + 1 < words.size() ? words[++i] : std::string(); };
        if (op == "in" || op == "out") {
            const int number = std::stoi(next());
            open_file(next(), number, op == "in" ? FileMode::input : FileMode::output);
        } else if (op == "print" || op == "fill") {
            const int number = std::stoi(next());
            const std::string argument = next();
            const std::string bytes = op == "print" ? argument + "\r\n" : std::string(std::stoul(argument), 'x');
            write_file_bytes(number, bytes);
        } else if (op == "read") {
            platform::stdout_write("[" + read_line(std::stoi(next())) + "]\n");
        } else if (op == "close") {
            close_file(std::stoi(next()));
        } else if (op == "delete") {
            delete_files(next());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    platform::HostProcess process(words);
    platform::use_dos_process(process);
    platform::use_file_host(platform::host_file_system());
    added_steps().close_all_files = [] { close_files_at_ending(); };
    try {
        run(words);
        end_program();
    } catch (const ProgramEnding&) {}
    return carry_out_ending_steps();
}
