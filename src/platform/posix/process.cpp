#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>

#include "platform/console.h"
#include "platform/interpreter.h"
#include "platform/posix/exec_arguments.h"
#include "platform/posix/retry_on_eintr.h"
#include "platform/signals.h"
#include "platform/tty.h"

namespace platform {

namespace {

RunOutcome outcome_of(int error) {
    if (error == EMFILE || error == ENFILE) return RunOutcome::too_many_files;
    return (error == ENOMEM || error == EAGAIN) ? RunOutcome::out_of_memory : RunOutcome::cannot_run;
}

// The child tells the parent through a close-on-exec pipe why it could not
// start its program; a pipe closed with nothing in it means it started.
void report_and_leave(int report_fd, int error) {
    [[maybe_unused]] const ssize_t ignored = write(report_fd, &error, sizeof error);
    _exit(127);
}

// What a shell reports for a command that Ctrl-C ended.
constexpr int kInterruptedStatus = 128 + SIGINT;

using Clock = std::chrono::steady_clock;

// Without a process handle to wait on, the wait looks at the child this
// often.
constexpr int kChildLookMilliseconds = 50;
// A child that a hang-up was passed on to and that goes on all the same
// (it ignores SIGHUP) is killed after this long: with the terminal gone,
// nobody is left to end it.
constexpr auto kHangUpGrace = std::chrono::seconds(3);

constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

// How long the wait may sleep: until the deadline, if there is one.
int milliseconds_until(Clock::time_point deadline) {
    if (deadline == kNoDeadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Sleeps until the child may have ended, a signal has come, the terminal
// has gone or timeout_ms (-1: no limit) has passed: on the child's process
// handle when the host has them, else for a moment at most. The terminal
// is watched for nothing but its end (a hang-up or an error): what comes
// from it is the child's to read. True when it has gone.
bool wait_for_change(int child_handle, int terminal, int timeout_ms) {
    struct pollfd fds[3] = {{child_handle, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}, {terminal, 0, 0}};
    if (child_handle < 0 && (timeout_ms < 0 || timeout_ms > kChildLookMilliseconds))
        timeout_ms = kChildLookMilliseconds;
    poll(fds, 3, timeout_ms);
    drain_signal_wake_fd();
    return (fds[2].revents & (POLLHUP | POLLERR)) != 0;
}

// Waits for the child to end, passing each terminating signal that comes
// meanwhile on to it. A terminal that goes away meanwhile is the hang-up,
// as if SIGHUP had come (no SIGHUP comes to a program in a session of its
// own); a child that outlives a hang-up by the grace is killed. Under
// nohup the child plays on. A signal that comes between the look at the
// pending one and the sleep wakes the sleep through the signal pipe.
int wait_for_child(pid_t child) {
    const int child_handle = int(syscall(SYS_pidfd_open, child, 0));
    int terminal = tty_fd();
    int passed_on = 0;
    Clock::time_point kill_at = kNoDeadline;
    int status = 0;
    for (;;) {
        const int pending = pending_termination_signal();
        if (pending != 0 && pending != passed_on) {
            kill(child, pending);
            passed_on = pending;
            if (pending == SIGHUP) kill_at = Clock::now() + kHangUpGrace;
        }
        if (kill_at != kNoDeadline && Clock::now() >= kill_at) {
            kill(child, SIGKILL);
            kill_at = kNoDeadline;
        }
        const pid_t ended = retry_on_eintr([&] { return waitpid(child, &status, WNOHANG); });
        if (ended != 0) break;  // it has ended, or it cannot be waited for
        if (wait_for_change(child_handle, terminal, milliseconds_until(kill_at))) {
            terminal = -1;  // it stays gone, and poll would report it at once from now on
            if (!hang_up_ignored()) note_hang_up();
        }
    }
    if (child_handle >= 0) close(child_handle);
    return status;
}

// Runs in_child in a forked child, which must exec or leave with _exit, and
// waits for the child to end.
ChildEnd run_child_and_wait(const std::function<void(int report_fd)>& in_child) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return {outcome_of(errno)};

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

    ChildEnd end;
    if (child < 0) {
        end.outcome = outcome_of(fork_error);
    } else {
        const int status = wait_for_child(child);
        if (WIFSIGNALED(status)) end.killed_by = WTERMSIG(status);
        else end.exit_status = WEXITSTATUS(status);
        end.interrupted = end.killed_by == SIGINT || end.exit_status == kInterruptedStatus;
        // The child has ended, so its end of the pipe is closed: the read
        // gives its report or nothing, at once.
        int error = 0;
        const ssize_t n = retry_on_eintr([&] { return read(report[0], &error, sizeof error); });
        if (n == ssize_t(sizeof error)) end.outcome = outcome_of(error);
    }
    close(report[0]);
    restore_interactive_signals();
    return end;
}

}  // namespace

void take_terminal_back(bool child_was_killed) {
    if (child_was_killed) tty_set_mode(TerminalMode::user);
    else tty_take_current_as_user_mode();
    tty_set_mode(TerminalMode::raw);
}

ChildEnd run_interpreter_and_wait(const std::optional<std::string>& interpreter_path,
                                  const std::vector<std::string>& arguments) {
    if (!interpreter_path) {
        return run_child_and_wait([&](int report_fd) { run_interpreter_in_child(arguments, report_fd); });
    }
    // Everything the child needs is made before the fork.
    std::vector<std::string> words{*interpreter_path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = exec_arguments(words);
    return run_child_and_wait([&](int report_fd) {
        execv(argv[0], argv.data());
        report_and_leave(report_fd, errno);
    });
}

}  // namespace platform
