#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/tty.h"

namespace platform {

namespace {

volatile sig_atomic_t pending_termination = 0;
volatile sig_atomic_t pending_breaks = 0;
volatile sig_atomic_t pending_continue = 0;
volatile sig_atomic_t pending_window_size_change = 0;
TerminationHook termination_hook = nullptr;
// Started with SIGHUP ignored (nohup): the program and its commands outlive
// the terminal.
bool hang_up_ignored_at_start = false;
int wake_pipe[2] = {-1, -1};

void wake_up() {
    if (wake_pipe[1] >= 0) {
        const int saved = errno;
        const char byte = 0;
        [[maybe_unused]] ssize_t ignored = write(wake_pipe[1], &byte, 1);
        errno = saved;
    }
}

void on_terminate(int signal_number) {
    pending_termination = signal_number;
    wake_up();
}

void on_interrupt(int) {
    pending_breaks = pending_breaks + 1;
    wake_up();
}

// Every signal whose default action ends the process, but SIGKILL, which
// nobody can catch, and those the program takes otherwise: SIGINT (the
// Ctrl-Break request), SIGPIPE and SIGXFSZ (ignored, so that a write fails
// instead) and the crashes. Each ends the program through its ending steps.
// Made once, when the handlers are installed, so that a forked child resets
// them without allocating.
const std::vector<int>& terminating_signals() {
    static const std::vector<int> signals = [] {
        std::vector<int> list{SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                              SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP, SIGIO,   SIGPWR};
#ifdef SIGSTKFLT
        list.push_back(SIGSTKFLT);
#endif
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) list.push_back(s);
        return list;
    }();
    return signals;
}

constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// The signal again, with its default action and unblocked (a handler runs
// with its own signal blocked): safe in a signal handler.
void raise_with_default_action(int signal_number) {
    signal(signal_number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
}

// A crash must not leave the user's terminal in raw mode.
void on_fatal(int signal_number) {
    restore_terminal_from_signal_handler();
    raise_with_default_action(signal_number);
}

void handle(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: blocking calls return with EINTR
    sigaction(signal_number, &action, nullptr);
}

// Going on after a stop: the terminal is taken again, and what the
// program shows is drawn again. Going on in the background, it draws
// nothing on the foreground job's screen: the shell's fg continues it
// again in the foreground.
void went_on() {
    if (!tty_in_foreground()) return;
    tty_take_back_after_stop();
    pending_continue = 1;
    pending_window_size_change = 1;
    wake_up();
}

void on_continue(int) {
    const int saved = errno;
    went_on();
    errno = saved;
}

// The stop itself is the default action's, raised again with the handler
// out of the way. raise() returns once the program goes on, or at once when
// its process group is orphaned and the stop is not carried out.
void on_stop(int signal_number) {
    const int saved = errno;
    restore_terminal_from_signal_handler();
    raise_with_default_action(signal_number);
    handle(signal_number, on_stop);
    went_on();
    errno = saved;
}

void open_wake_pipe() {
    if (wake_pipe[0] >= 0) return;
    if (pipe(wake_pipe) != 0) return;
    for (int fd : wake_pipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerOwnsCrashes = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerOwnsCrashes = true;
#else
constexpr bool kSanitizerOwnsCrashes = false;
#endif
#else
constexpr bool kSanitizerOwnsCrashes = false;
#endif

}  // namespace

void install_signal_handlers(TerminationHook hook) {
    termination_hook = hook;
    open_wake_pipe();
    struct sigaction found {};
    hang_up_ignored_at_start = sigaction(SIGHUP, nullptr, &found) == 0 && found.sa_handler == SIG_IGN;
    for (int s : terminating_signals()) {
        if (s != SIGHUP || !hang_up_ignored_at_start) handle(s, on_terminate);
    }
    handle(SIGINT, on_interrupt);
    handle(SIGTSTP, on_stop);
    handle(SIGCONT, on_continue);
    signal(SIGPIPE, SIG_IGN);  // a closed pipe on standard output is a failed write, ignored
    handle(SIGABRT, on_fatal);
    if (!kSanitizerOwnsCrashes) {
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) handle(s, on_fatal);
    }
}

bool take_break_request() {
    if (pending_breaks == 0) return false;
    pending_breaks = pending_breaks - 1;
    return true;
}

void check_termination() {
    const int signal_number = pending_termination;
    if (signal_number != 0 && termination_hook != nullptr) {
        pending_termination = 0;
        termination_hook(signal_number);
    }
}

int pending_termination_signal() { return pending_termination; }

void hang_up() {
    note_hang_up();
    check_termination();
}

void note_hang_up() { pending_termination = SIGHUP; }

bool hang_up_ignored() { return hang_up_ignored_at_start; }

namespace {

bool ends_without_core(int signal_number) {
    switch (signal_number) {
        case SIGHUP:
        case SIGINT:
        case SIGKILL:
        case SIGPIPE:
        case SIGALRM:
        case SIGTERM:
        case SIGUSR1:
        case SIGUSR2:
        case SIGIO:
        case SIGPROF:
        case SIGVTALRM:
        case SIGPWR:
#ifdef SIGSTKFLT
        case SIGSTKFLT:
#endif
            return true;
        default: return signal_number >= SIGRTMIN && signal_number <= SIGRTMAX;
    }
}

}  // namespace

void end_by_signal(int signal_number) {
    if (!ends_without_core(signal_number)) return;
    raise_with_default_action(signal_number);
}

std::string signal_description(int signal_number) {
    const char* text = strsignal(signal_number);
    return text ? text : "signal " + std::to_string(signal_number);
}

void ignore_interactive_signals() {
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
}

void restore_interactive_signals() {
    handle(SIGINT, on_interrupt);
    handle(SIGQUIT, on_terminate);
}

void reset_signals_in_child() {
    for (int s : terminating_signals()) {
        if (s != SIGHUP || !hang_up_ignored_at_start) signal(s, SIG_DFL);
    }
    for (int s : kCrashSignals) signal(s, SIG_DFL);
    for (int s : {SIGINT, SIGPIPE, SIGXFSZ, SIGWINCH, SIGTSTP, SIGCONT}) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

int signal_wake_fd() { return wake_pipe[0]; }

void drain_signal_wake_fd() {
    if (wake_pipe[0] < 0) return;
    char buffer[64];
    while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {}
}

namespace {

void on_window_size_change(int) {
    pending_window_size_change = 1;
    wake_up();
}

}  // namespace

void watch_window_size() { handle(SIGWINCH, on_window_size_change); }

bool take_window_size_change() {
    if (pending_window_size_change == 0) return false;
    pending_window_size_change = 0;
    return true;
}

bool window_size_change_pending() { return pending_window_size_change != 0; }

bool take_continue() {
    if (pending_continue == 0) return false;
    pending_continue = 0;
    return true;
}

}  // namespace platform
