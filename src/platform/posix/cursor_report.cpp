#include "platform/cursor_report.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "platform/terminal_keyboard.h"
#include "platform/tty.h"

namespace platform {

namespace {

constexpr DisplaySize kDefaultSize{80, 25};

// The report is only delivered, and not echoed, while the terminal reads
// without line editing and without echo. The mode found is put back exactly;
// TCSANOW, never TCSAFLUSH, so keys typed ahead stay readable.
class QueryMode {
public:
    explicit QueryMode(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &found_) != 0) return;
        ok_ = true;
        struct termios query = found_;
        query.c_lflag &= ~tcflag_t(ICANON | ECHO);
        query.c_cc[VMIN] = 1;
        query.c_cc[VTIME] = 0;
        if ((found_.c_lflag & (ICANON | ECHO)) == 0) return;
        changed_ = tcsetattr(fd_, TCSANOW, &query) == 0;
        ok_ = changed_;
    }
    ~QueryMode() {
        if (changed_) tcsetattr(fd_, TCSANOW, &found_);
    }
    QueryMode(const QueryMode&) = delete;
    QueryMode& operator=(const QueryMode&) = delete;
    bool ok() const { return ok_; }

private:
    int fd_;
    struct termios found_ {};
    bool ok_ = false;
    bool changed_ = false;
};

}  // namespace

DisplaySize terminal_size() {
    const int fd = tty_fd();
    struct winsize size {};
    if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return kDefaultSize;
    return {int(size.ws_col), int(size.ws_row)};
}

std::optional<CursorPlace> query_cursor_place(int timeout_ms, std::string_view query) {
    const int fd = tty_fd();
    // A program in the background would be stopped for touching the terminal.
    if (fd < 0 || !tty_in_foreground()) return std::nullopt;
    QueryMode mode(fd);
    if (!mode.ok()) return std::nullopt;
    // What was typed before the query is keys, whatever it looks like.
    while (user_terminal_input().fill_queue(0)) {}
    tty_write(query);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::string scratch;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        scratch += tty_read_raw(int(left.count()));
        CursorReportScan scan = scan_cursor_report(scratch);
        if (scan.place) {
            queue_terminal_bytes(scan.other_bytes);
            return scan.place;
        }
    }
    queue_terminal_bytes(scratch);
    return std::nullopt;
}

}  // namespace platform
