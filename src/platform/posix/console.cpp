/*
 * Carries the program's standard output, terminal modes, pauses and key waits. Output to a
 * terminal is written at once, while redirected output gathers in pending_output until it holds
 * 4096 bytes or stdout_flush is called. Resetting the mode and waiting for a key both flush first,
 * so earlier output is not left behind in the buffer.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/retry_on_eintr.h"
#include "platform/signals.h"
#include "platform/terminal_keyboard.h"
#include "platform/tty.h"
#include "platform/write_all.h"

namespace platform {

namespace {

std::string pending_output;
constexpr std::size_t kOutputBufferBytes = 4096;

// Bytes of a key sequence arrive within a few milliseconds of each other.
constexpr int kRestOfKeyMilliseconds = 30;

}  // namespace

Terminal find_terminal() {
    Terminal found;
    found.is_stdin = isatty(STDIN_FILENO) == 1;
    found.is_stdout = isatty(STDOUT_FILENO) == 1;
    found.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Where /dev/tty cannot be opened, found.fd is the standard handle itself, not a descriptor
    // opened here.
    if (found.fd < 0 && found.is_stdin) found.fd = STDIN_FILENO;
    if (found.fd < 0 && found.is_stdout) found.fd = STDOUT_FILENO;
    return found;
}

void console_start(const Terminal& terminal) { tty_start(terminal); }

bool stdin_redirected() { return !stdin_is_terminal(); }
bool stdout_redirected() { return !stdout_is_terminal(); }

void set_terminal_mode(TerminalMode mode) { tty_set_mode(mode); }

void reset_terminal_mode() {
    stdout_flush();
    tty_reset_mode();
}

void stdout_write(std::string_view bytes) {
    if (stdout_is_terminal()) {
        write_all(STDOUT_FILENO, bytes);
        return;
    }
    pending_output.append(bytes);
    if (pending_output.size() >= kOutputBufferBytes) stdout_flush();
}

void stdout_flush() {
    if (pending_output.empty()) return;
    write_all(STDOUT_FILENO, pending_output);
    pending_output.clear();
}

void pause_milliseconds(int milliseconds) {
    timespec rest{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
    // An interrupted nanosleep leaves the remaining time in rest, so the retry sleeps only that
    // and not the whole pause again.
    retry_on_eintr([&] { return nanosleep(&rest, &rest); });
}

void discard_typeahead() {
    TerminalInput& keys = user_terminal_input();
    keys.queue().clear();
    while (keys.fill_queue(0)) keys.queue().clear();
    // Break requests already noted are used up too; one left over would end the next
    // wait_for_any_key at once.
    while (take_break_request()) {}
}

void wait_for_any_key() {
    stdout_flush();
    if (tty_fd() < 0) return;
    TerminalInput& keys = user_terminal_input();
    for (;;) {
        if (take_break_request()) return;
        // Keys already queued count as the key press, so typeahead ends the wait unless
        // discard_typeahead ran before.
        if (!keys.queue().empty()) break;
        keys.fill_queue(-1);
    }
    // One key press may be several bytes (an escape sequence): take them all,
    // so none of them is typed into the shell after the program ends.
    while (keys.fill_queue(kRestOfKeyMilliseconds)) {}
    keys.queue().clear();
}

}  // namespace platform
