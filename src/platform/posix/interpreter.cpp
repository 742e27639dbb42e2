#include "platform/interpreter.h"

#include <fcntl.h>
#include <signal.h>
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
constexpr std::string_view kDiskFull = "Insufficient disk space\r\n";
constexpr std::string_view kNoMemory = "Insufficient memory\r\n";
constexpr std::string_view kAccessDenied = "Access denied\r\n";
// What PATH is taken to be when the environment has none.
constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";
// The exit statuses of a command that the interpreter could not carry out,
// a shell's: a failed redirection, a redirection without a file name, a
// program found that cannot be run, and a name that no file has.
constexpr int kFailedStatus = 1;
constexpr int kSyntaxErrorStatus = 2;
constexpr int kCannotRunStatus = 126;
constexpr int kNotFoundStatus = 127;

// Messages go where the interpreter's own output went, whatever the
// command's redirection.
int console = STDOUT_FILENO;
// Where the child tells the program that it could not start for want of
// file handles (platform/process.h); -1: nowhere.
int report_fd = -1;

// The files of "> file", each made anew beside its name
// (platform/scratch_file.h), in the order written.
std::vector<ScratchFile> new_outputs;

// Out of file handles (the process's or the system's): the program is told,
// and raises its own error for it.
bool out_of_handles(int host_error) { return host_error == EMFILE || host_error == ENFILE; }

[[noreturn]] void report_out_of_handles(int host_error) {
    for (ScratchFile& scratch : new_outputs) remove_scratch_file(scratch);
    if (report_fd >= 0) {
        [[maybe_unused]] const ssize_t ignored = write(report_fd, &host_error, sizeof host_error);
    }
    _exit(127);
}

// A "> file" that could not be made whole is no file at all: ">" empties
// the file at once, so an older one of that name never stands for the
// output. One line on the console says why, and the command fails.
[[noreturn]] void fail_new_outputs(std::string_view message) {
    for (ScratchFile& scratch : new_outputs) {
        remove_scratch_file(scratch);
        unlink(scratch.target.c_str());
    }
    new_outputs.clear();
    write_all(console, message);
    _exit(kFailedStatus);
}

std::string_view write_failure_message(int host_error) {
    if (host_error == ENOSPC || host_error == EDQUOT || host_error == EFBIG) return kDiskFull;
    if (host_error == ENOMEM) return kNoMemory;
    return kCannotCreate;
}

// Each new output file takes its name in one rename: a symbolic link there
// is replaced, never written through, and a file that someone has open
// keeps what it held. A signal waits while the names change, so that none
// leaves a file under its private name: the child ends with it after the
// rename.
void put_new_outputs_in_place() {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    int failure = 0;
    for (ScratchFile& scratch : new_outputs) {
        if (failure != 0) remove_scratch_file(scratch);
        else failure = put_scratch_file_in_place(scratch);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (failure != 0) fail_new_outputs(write_failure_message(failure));
    new_outputs.clear();
}

int open_redirection(const Redirection& r) {
    if (r.kind == Redirection::Kind::input) return open(r.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (r.kind == Redirection::Kind::append)
        return open(r.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    ScratchFile scratch;
    if (const int host_error = create_scratch_file(r.file, scratch)) {
        errno = host_error;
        return -1;
    }
    new_outputs.push_back(scratch);
    return fcntl(scratch.fd, F_DUPFD_CLOEXEC, 0);
}

void apply_redirections(const std::vector<Redirection>& redirections) {
    for (const Redirection& r : redirections) {
        const int fd = open_redirection(r);
        if (fd < 0) {
            if (out_of_handles(errno)) report_out_of_handles(errno);
            if (r.kind == Redirection::Kind::input) fail_new_outputs(kInputNotFound);
            // ">" empties its file at once, as far as the folder lets; ">>"
            // leaves a file it cannot open as it is.
            if (r.kind == Redirection::Kind::output) unlink(r.file.c_str());
            fail_new_outputs(kCannotCreate);
        }
        const int handle = r.kind == Redirection::Kind::input ? STDIN_FILENO : STDOUT_FILENO;
        dup2(fd, handle);  // the copy on the standard handle keeps no close-on-exec
        close(fd);
    }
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
    const FolderListingText listing = current_folder_listing(pattern);
    // A folder that could not be read is no folder without files.
    if (listing.host_error != 0) {
        if (out_of_handles(listing.host_error)) report_out_of_handles(listing.host_error);
        if (listing.host_error == ENOMEM) fail_new_outputs(kNoMemory);
        fail_new_outputs(listing.host_error == EACCES || listing.host_error == EPERM ? kAccessDenied : kInputNotFound);
    }
    const int host_error = write_all(STDOUT_FILENO, listing.text);
    // A listing on the console is written as far as the console takes it.
    if (host_error != 0 && !new_outputs.empty()) fail_new_outputs(write_failure_message(host_error));
    put_new_outputs_in_place();
}

bool exists(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0;
}

// Replaces the process with the program, or tells that there is none and
// ends as a shell does: 127 when no file has the name, 126 when one has it
// but cannot be run. The program's output files take their names as it
// starts.
void run_program(const std::vector<std::string>& words) {
    put_new_outputs_in_place();
    const char* path_value = std::getenv("PATH");
    bool found = false;
    for (const std::string& path : program_candidates(words[0], path_value ? path_value : kDefaultPath)) {
        found = found || exists(path);
        if (!is_program(path)) continue;
        std::vector<std::string> arguments = words;
        arguments[0] = path.substr(path.rfind('/') + 1);
        execv(path.c_str(), exec_arguments(arguments).data());
        if (out_of_handles(errno)) report_out_of_handles(errno);
        // Not a program after all: try the next candidate.
    }
    write_all(console, kNotFound);
    _exit(found ? kCannotRunStatus : kNotFoundStatus);
}

void interpret(std::string_view command_line) {
    const CommandWords command = split_command_line(command_line);
    if (!command.complete) {
        write_all(STDOUT_FILENO, kSyntaxError);
        _exit(kSyntaxErrorStatus);
    }
    console = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (console < 0 && out_of_handles(errno)) report_out_of_handles(errno);
    apply_redirections(command.redirections);
    if (command.words.empty()) {
        put_new_outputs_in_place();
        return;
    }
    if (upper_ascii(command.words[0]) == "DIR") {
        run_dir(command.words);
        return;
    }
    run_program(command.words);
}

}  // namespace

void run_interpreter_in_child(const std::vector<std::string>& arguments, int report_to) {
    report_fd = report_to;
    try {
        if (arguments.size() == 2 && arguments[0] == "/C") interpret(arguments[1]);
    } catch (...) {
        // Out of memory in the child: the command is not carried out, and
        // no output file of it stands.
        fail_new_outputs(kNoMemory);
    }
    _exit(0);
}

}  // namespace platform
