#include "platform/display.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "platform/cursor_report.h"
#include "platform/signals.h"
#include "platform/terminal_display.h"
#include "platform/tty.h"

namespace platform {

namespace {

// The terminal answers at once; a fifth of a second covers a slow link
// without keeping a user without an answering terminal waiting.
constexpr int kCursorReportMilliseconds = 200;

// Whether the user's locale encodes characters in UTF-8. The program's own
// locale is left as it was (the "C" locale), so nothing else changes.
bool user_locale_is_utf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

void write_to_terminal(std::string_view bytes) {
    if (tty_fd() < 0) return;
    tty_note_display_used();
    tty_write(bytes);
}

// The display follows its window: a resize is noted as it comes.
TerminalDisplay make_terminal_display() {
    watch_window_size();
    return TerminalDisplay(
        TerminalDisplay::Link{terminal_size, [] { return query_cursor_place(kCursorReportMilliseconds); },
                              write_to_terminal, take_window_size_change},
        user_locale_is_utf8());
}

}  // namespace

Display& terminal_display() {
    static TerminalDisplay display = make_terminal_display();
    return display;
}

}  // namespace platform
