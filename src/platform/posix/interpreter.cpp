#include "platform/interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/ascii_case.h"
#include "platform/dir_listing.h"
#include "platform/posix/exec_arguments.h"
#include "platform/scratch_file.h"
#include "platform/write_all.h"

namespace platform {

namespace {

constexpr std::string_view kNotFound = "Bad command or file name\r\n";
constexpr std::string_view kSyntaxError = "Syntax error\r\n";
constexpr std::string_view kInputNotFound = "File not found\r\n";
constexpr std::string_view kCannotCreate = "File creation error\r\n";
// The interpreter's exit statuses, those of a POSIX shell.
constexpr int kRedirectionFailed = 1;
constexpr int kSyntaxErrorStatus = 2;
constexpr int kCannotRun = 126;
constexpr int kNotFoundStatus = 127;
// What PATH is taken to be when the environment has none.
constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

// Messages go where the interpreter's own output went, whatever the
// command's redirection.
int console = STDOUT_FILENO;

// The files of "> file", each made anew as a scratch file beside its name
// (platform/scratch_file.h), in the order written.
std::vector<ScratchFile> new_outputs;

void remove_new_outputs() {
    for (ScratchFile& scratch : new_outputs) remove_scratch_file(scratch);
    new_outputs.clear();
}

// Each new output file takes its name in one rename: a symbolic link there
// is replaced, never written through, and a file that someone has open
// keeps what it held.
bool put_new_outputs_in_place() {
    bool all = true;
    for (ScratchFile& scratch : new_outputs) all = put_scratch_file_in_place(scratch) == 0 && all;
    new_outputs.clear();
    if (!all) write_all(console, kCannotCreate);
    return all;
}

int open_redirection(const Redirection& r) {
    if (r.kind == Redirection::Kind::input) return open(r.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (r.kind == Redirection::Kind::append)
        return open(r.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    ScratchFile scratch;
    if (create_scratch_file(r.file, scratch) != 0) return -1;
    new_outputs.push_back(scratch);
    return fcntl(scratch.fd, F_DUPFD_CLOEXEC, 0);
}

bool apply_redirections(const std::vector<Redirection>& redirections) {
    for (const Redirection& r : redirections) {
        const int fd = open_redirection(r);
        if (fd < 0) {
            write_all(console, r.kind == Redirection::Kind::input ? kInputNotFound : kCannotCreate);
            remove_new_outputs();
            return false;
        }
        const int handle = r.kind == Redirection::Kind::input ? STDIN_FILENO : STDOUT_FILENO;
        dup2(fd, handle);  // the copy on the standard handle keeps no close-on-exec
        close(fd);
    }
    return true;
}

bool is_program(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The listing's file takes its name once the listing is whole in it, so
// whoever opens it sees one whole listing, never a part.
void run_dir(const std::vector<std::string>& words) {
    std::string_view pattern;
    for (std::size_t i = 1; i < words.size() && pattern.empty(); ++i) {
        if (words[i][0] != '/') pattern = words[i];
    }
    write_all(STDOUT_FILENO, current_folder_listing(pattern));
    put_new_outputs_in_place();
}

bool exists(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0;
}

// Replaces the process with the program, or tells that there is none and
// gives the status a shell gives: 127 when no file has the name, 126 when
// one has it but cannot be run. The program's output files take their
// names as it starts.
int run_program(const std::vector<std::string>& words) {
    if (!put_new_outputs_in_place()) return kRedirectionFailed;
    const char* path_value = std::getenv("PATH");
    bool found = false;
    for (const std::string& path : program_candidates(words[0], path_value ? path_value : kDefaultPath)) {
        found = found || exists(path);
        if (!is_program(path)) continue;
        std::vector<std::string> arguments = words;
        arguments[0] = path.substr(path.rfind('/') + 1);
        execv(path.c_str(), exec_arguments(arguments).data());
        // Not a program after all: try the next candidate.
    }
    write_all(console, kNotFound);
    return found ? kCannotRun : kNotFoundStatus;
}

// The command's exit status, when the interpreter does not become the
// command's program.
int interpret(std::string_view command_line) {
    const CommandWords command = split_command_line(command_line);
    if (!command.complete) {
        write_all(STDOUT_FILENO, kSyntaxError);
        return kSyntaxErrorStatus;
    }
    console = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (!apply_redirections(command.redirections)) return kRedirectionFailed;
    if (command.words.empty()) return put_new_outputs_in_place() ? 0 : kRedirectionFailed;
    if (upper_ascii(command.words[0]) == "DIR") {
        run_dir(command.words);
        return 0;
    }
    return run_program(command.words);
}

}  // namespace

void run_interpreter_in_child(const std::vector<std::string>& arguments) {
    int status = 0;
    try {
        if (arguments.size() == 2 && arguments[0] == "/C") status = interpret(arguments[1]);
    } catch (...) {
        // Out of memory in the child: the command is not run.
        status = kCannotRun;
    }
    _exit(status);
}

}  // namespace platform
