#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "platform/interpreter.h"
#include "platform/signals.h"
#include "platform/tty.h"

namespace platform {

namespace {

RunOutcome outcome_of(int error) {
    return (error == ENOMEM || error == EAGAIN) ? RunOutcome::out_of_memory : RunOutcome::cannot_run;
}

// The child tells the parent through a close-on-exec pipe why it could not
// start its program; a pipe closed with nothing in it means it started.
void report_and_leave(int report_fd, int error) {
    [[maybe_unused]] const ssize_t ignored = write(report_fd, &error, sizeof error);
    _exit(127);
}

// Runs in_child in a forked child, which must exec or leave with _exit, and
// waits for the child to end.
RunOutcome run_child_and_wait(const std::function<void(int report_fd)>& in_child) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return outcome_of(errno);

    ignore_interactive_signals();
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        reset_signals_in_child();
        in_child(report[1]);
        _exit(127);
    }
    const int fork_error = errno;
    close(report[1]);

    RunOutcome outcome = RunOutcome::ran;
    if (child < 0) {
        outcome = outcome_of(fork_error);
    } else {
        int error = 0;
        ssize_t n;
        while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {}
        if (n == ssize_t(sizeof error)) outcome = outcome_of(error);
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }
    close(report[0]);
    restore_interactive_signals();
    return outcome;
}

}  // namespace

void give_terminal_to_child() { tty_restore_saved(); }

void take_terminal_back() {
    tty_save_current_as_user_mode();
    tty_enter_raw();
}

RunOutcome run_interpreter_and_wait(const std::optional<std::string>& interpreter_path,
                                    const std::vector<std::string>& arguments) {
    if (!interpreter_path) {
        return run_child_and_wait([&](int) { run_interpreter_in_child(arguments); });
    }
    // Everything the child needs is made before the fork.
    std::vector<std::string> words{*interpreter_path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return run_child_and_wait([&](int report_fd) {
        execv(argv[0], argv.data());
        report_and_leave(report_fd, errno);
    });
}

void set_environment_for_test(const std::string& name, const std::optional<std::string>& value) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
}

}  // namespace platform
