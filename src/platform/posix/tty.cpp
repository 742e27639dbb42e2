#include "platform/tty.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/write_all.h"

namespace platform {

namespace {

int terminal = -1;
bool stdin_terminal = false;
bool stdout_terminal = false;

struct termios user_mode {};
struct termios raw_mode {};
bool have_user_mode = false;
volatile bool raw_active = false;
volatile bool display_used = false;

// Kept where a signal handler can write it from.
char cursor_reset[128];
std::size_t cursor_reset_length = 0;

}  // namespace

void tty_start(const Terminal& found) {
    terminal = found.fd;
    stdin_terminal = found.is_stdin;
    stdout_terminal = found.is_stdout;
    have_user_mode = terminal >= 0 && tcgetattr(terminal, &user_mode) == 0;
}

int tty_fd() { return terminal; }
bool stdin_is_terminal() { return stdin_terminal; }
bool stdout_is_terminal() { return stdout_terminal; }

namespace {

void enter_raw() {
    if (!stdin_terminal || !have_user_mode) return;
    struct termios raw = user_mode;
    raw.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | PARMRK | INPCK);
    raw.c_lflag &= ~tcflag_t(ISIG | ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_mode = raw;
    // TCSADRAIN, not TCSAFLUSH: keys typed ahead must not be lost.
    if (tcsetattr(terminal, TCSADRAIN, &raw) == 0) raw_active = true;
}

void put_back_user_mode() {
    if (terminal >= 0 && have_user_mode) tcsetattr(terminal, TCSADRAIN, &user_mode);
    raw_active = false;
}

}  // namespace

void tty_set_mode(TerminalMode mode) {
    if (mode == TerminalMode::raw) enter_raw();
    else put_back_user_mode();
}

// A terminal that is not the controlling one has no foreground to ask
// about: the program is taken to have it.
bool tty_in_foreground() {
    const pid_t foreground = tcgetpgrp(terminal);
    return foreground < 0 || foreground == getpgrp();
}

void tty_take_back_after_stop() {
    if (terminal < 0 || !raw_active || !tty_in_foreground()) return;
    tcsetattr(terminal, TCSADRAIN, &raw_mode);
}

void tty_reset_mode() {
    if (display_used) tty_write(std::string_view(cursor_reset, cursor_reset_length));
    if (raw_active) {
        if (tty_in_foreground()) tcsetattr(terminal, TCSADRAIN, &user_mode);
        raw_active = false;
    }
}

void tty_take_current_as_user_mode() {
    if (terminal >= 0 && tcgetattr(terminal, &user_mode) == 0) have_user_mode = true;
}

void restore_terminal_from_signal_handler() {
    if (terminal < 0) return;
    if (display_used) {
        [[maybe_unused]] ssize_t ignored = write(terminal, cursor_reset, cursor_reset_length);
    }
    if (raw_active && tty_in_foreground()) tcsetattr(terminal, TCSADRAIN, &user_mode);
}

void tty_note_display_used() { display_used = true; }

void tty_set_cursor_reset(std::string_view codes) {
    cursor_reset_length = 0;
    if (codes.size() > sizeof cursor_reset) return;
    std::memcpy(cursor_reset, codes.data(), codes.size());
    cursor_reset_length = codes.size();
}

void tty_write(std::string_view bytes) {
    if (terminal >= 0) write_all(terminal, bytes);
}

WaitResult wait_readable(int fd, int timeout_ms) {
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
    const nfds_t count = signal_wake_fd() >= 0 ? 2 : 1;
    const int n = poll(fds, count, timeout_ms);
    if (n < 0 || (count == 2 && (fds[1].revents & POLLIN))) {
        drain_signal_wake_fd();
        check_termination();
        return WaitResult::signal;
    }
    if (n == 0) return WaitResult::timeout;
    return WaitResult::ready;
}

namespace {

// A terminal read without line editing gives the end of the input only
// once the terminal has gone; with line editing it is a typed Ctrl-D.
bool reads_without_line_editing() {
    struct termios mode {};
    return tcgetattr(terminal, &mode) != 0 || (mode.c_lflag & ICANON) == 0;
}

}  // namespace

std::string tty_read_raw(int timeout_ms) {
    std::string bytes;
    if (terminal < 0) return bytes;
    if (wait_readable(terminal, timeout_ms) != WaitResult::ready) return bytes;
    char buffer[256];
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n > 0) bytes.assign(buffer, std::size_t(n));
    // The poll of a terminal that has gone reports a hang-up at once, and
    // every read then ends so: waiting on would spin.
    else if ((n == 0 && reads_without_line_editing()) || (n < 0 && errno == EIO)) hang_up();
    return bytes;
}

}  // namespace platform
