// The terminal's codes from its terminfo entry (libtinfo). The entry stays
// loaded for the whole run: the padding of its strings depends on it.
#include <curses.h>
#include <term.h>

#include "platform/terminal_codes.h"

namespace platform {

namespace {

std::string* expanding = nullptr;

int append_to_expanding(int c) {
    *expanding += char(c);
    return c;
}

// A string as the terminal is sent it: its padding done the entry's way.
std::string expanded(const char* code) {
    std::string out;
    expanding = &out;
    tputs(code, 1, append_to_expanding);
    expanding = nullptr;
    return out;
}

// The entry's string capability, or nothing.
const char* capability(const char* name) {
    char* found = tigetstr(name);
    if (found == nullptr || found == reinterpret_cast<char*>(-1)) return nullptr;
    return found;
}

std::string plain(const char* name) {
    const char* found = capability(name);
    return found ? expanded(found) : std::string();
}

std::function<std::string(int, int)> two_numbers(const char* name) {
    const char* found = capability(name);
    if (found == nullptr) return nullptr;
    const std::string code = found;
    return [code](int first, int second) { return expanded(tiparm(code.c_str(), first - 1, second - 1)); };
}

std::function<std::string(int)> one_number(const char* name) {
    const char* found = capability(name);
    if (found == nullptr) return nullptr;
    const std::string code = found;
    return [code](int number) { return expanded(tiparm(code.c_str(), number)); };
}

bool flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

TerminalCodes terminfo_codes(int fd) {
    TerminalCodes codes;
    int failure = 0;
    TERMINAL* earlier = cur_term;
    if (setupterm(nullptr, fd, &failure) != OK) return codes;
    if (earlier != nullptr && earlier != cur_term) del_curterm(earlier);
    codes.cursor_position = two_numbers("cup");
    codes.scroll_region = two_numbers("csr");
    codes.cursor_shape = one_number("Ss");
    codes.hide_cursor = plain("civis");
    codes.show_cursor = plain("cnorm");
    codes.very_visible_cursor = plain("cvvis");
    codes.erase_to_end_of_line = plain("el");
    codes.cursor_back = plain("cub1");
    codes.plain_attribute = plain("sgr0");
    codes.sound_bell = plain("bel");
    codes.cursor_report_query = plain("u7");
    codes.pending_wrap = flag("am") && flag("xenl");
    return codes;
}

}  // namespace platform
