#include "services/screen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/call_site.h"
#include "platform/console.h"
#include "platform/display.h"
#include "services/text_file.h"

namespace klordeck {

namespace {

using platform::CursorLook;

constexpr int kUnlimitedWidth = 255;  // the width at which lines are never broken
constexpr int kTabStop = 8;
constexpr int kLongItem = 256;
constexpr int kFewestRows = 2;  // a text window of at least one row

constexpr unsigned char kBell = 0x07;
constexpr unsigned char kTab = 0x09;
constexpr unsigned char kHome = 0x0B;
constexpr unsigned char kClearWindow = 0x0C;
constexpr unsigned char kCursorRight = 0x1C;
constexpr unsigned char kCursorLeft = 0x1D;
constexpr unsigned char kCursorUp = 0x1E;
constexpr unsigned char kCursorDown = 0x1F;

// The screen state. The column may be width+1: the pending wrap.
struct ScreenState {
    bool set_up = false;
    bool redirected = false;
    int width = 80;
    int rows = 25;
    int row = 24;
    int column = 1;
    // Where the cursor stands is asked of the terminal only when something is
    // about to be drawn: the answer has to be read past any keys typed ahead,
    // and a run that draws nothing more (play mode after its player) leaves
    // those keys to the shell. Why it is asked decides what happens to a
    // cursor found below the text window (learn_place).
    enum class PlaceDue { none, at_start, after_command, after_resize } place_due = PlaceDue::none;
    // After a resize: the cells of line entry's text that go on after the
    // cursor, which the terminal has moved along with it.
    std::size_t following = 0;
    int redirected_column = 1;
    // Until something is drawn the cursor is left as the program found it.
    CursorLook look = CursorLook::start_up;
    // What the display shows: the look last presented, and whether anything
    // was drawn or moved since.
    CursorLook presented_look = CursorLook::start_up;
    bool changed = false;
};

ScreenState screen;
platform::Display* shown_on = nullptr;  // from set-up on

platform::Display& display() { return *shown_on; }

int window_bottom() { return screen.rows - 1; }

void present() {
    if (!screen.changed && screen.look == screen.presented_look) return;
    display().present(screen.row, screen.column, screen.look);
    screen.presented_look = screen.look;
    screen.changed = false;
}

// The display's size, as the screen's width and rows.
void take_size() {
    const platform::DisplaySize size = display().size();
    screen.width = std::max(1, size.width);
    screen.rows = std::max(kFewestRows, size.rows);
    screen.row = std::min(screen.row, screen.rows);
    screen.column = std::min(screen.column, screen.width + 1);
}

// With both standard handles redirected nothing is ever shown on the screen,
// so the terminal is not asked (and keys typed for the shell are not read).
bool screen_is_shown() { return !(screen.redirected && platform::stdin_redirected()); }

bool place_unknown() { return screen.place_due != ScreenState::PlaceDue::none; }

// The cursor as the display reports it; the last row when it does not say.
void take_cursor_place(const std::optional<platform::CursorPlace>& place) {
    screen.row = place ? std::clamp(place->row, 1, screen.rows) : screen.rows;
    screen.column = place ? std::clamp(place->column, 1, screen.width + 1) : 1;
}

void new_line();
void begin_drawing();

// The last row that the cursor, and the cells that follow it, stand on.
int last_row_used(std::size_t following) {
    if (following == 0) return screen.row;
    const std::size_t offset = std::size_t(screen.column - 1) + following - 1;
    return screen.row + int(offset / std::size_t(screen.width));
}

// The one rule for the cursor's place, read from the terminal before the
// first drawing, after each command and after each resize: the cursor is
// taken where the terminal says, and one found on row R, below the text
// window, moves up into it as the window scrolls once. At start it keeps
// its column; after a command a new line is started. After a resize the
// whole screen scrolls instead, since what the terminal moved onto row R
// to fit its new size is the program's own text (the cursor's row, or line
// entry's text after the cursor).
void learn_place() {
    using PlaceDue = ScreenState::PlaceDue;
    PlaceDue why = screen.place_due;
    if (why == PlaceDue::none) return;
    screen.place_due = PlaceDue::none;
    const std::optional<platform::CursorPlace> place = display().cursor_place();
    take_cursor_place(place);
    // Without an answer nothing is known of what the terminal moved.
    if (why == PlaceDue::after_resize && !place) why = PlaceDue::after_command;
    switch (why) {
        case PlaceDue::at_start:
            if (screen.row < screen.rows) return;
            screen.row = window_bottom();
            display().scroll_up(1, window_bottom());
            break;
        case PlaceDue::after_command:
            if (screen.row < screen.rows) return;
            new_line();
            break;
        case PlaceDue::after_resize:
            if (last_row_used(screen.following) < screen.rows) return;
            display().scroll_up(1, screen.rows);
            screen.row = std::max(1, screen.row - 1);
            break;
        case PlaceDue::none: return;
    }
    screen.changed = true;
}

// Whether the cursor was found elsewhere than the screen left it, once
// the program went on after a stop; line entry asks, to draw its text anew.
bool moved_while_stopped = false;

// Going on after a stop (job control): others may have written to the
// terminal meanwhile (the shell's job messages), and its window may have
// changed size unsignalled. The size is taken again and the cursor's place
// asked at once, as after a command; a cursor found off column 1 starts a
// new line, for line entry to begin its text anew there. A cursor found
// where the screen left it was moved by nothing: a change of size is then
// followed as any other.
void follow_continue() {
    if (!display().take_continued()) return;
    present();
    const int row = screen.row;
    const int column = screen.column;
    take_size();
    display().lost_track();
    screen.presented_look = CursorLook::start_up;
    // A place already due is read before the next drawing anyway.
    if (!screen_is_shown() || place_unknown()) return;
    screen.place_due = ScreenState::PlaceDue::after_command;
    learn_place();
    // A terminal may report the pending wrap as the last column.
    const bool wrap_as_last_column = column == screen.width + 1 && screen.column == screen.width;
    if (screen.row == row && (screen.column == column || wrap_as_last_column)) {
        screen.column = std::min(column, screen.width + 1);
        return;
    }
    display().take_size_change();  // taken already, and the text is drawn anew
    if (screen.column != 1) {
        begin_drawing();
        new_line();
    }
    moved_while_stopped = true;
}

// A resize of the terminal's window: the new width and rows hold from now
// on, and where the cursor stands (the terminal has moved it with the
// text) is asked again before the next drawing. A reading already due (at
// start, after a command) stays as it is: nothing was drawn since.
bool follow_size_change(std::size_t following) {
    follow_continue();
    if (!display().take_size_change()) return false;
    present();
    take_size();
    display().lost_track();
    screen.presented_look = CursorLook::start_up;
    if (screen_is_shown() && !place_unknown()) {
        screen.place_due = ScreenState::PlaceDue::after_resize;
        screen.following = following;
    }
    return true;
}

// Every write leaves the cursor hidden.
void begin_drawing() {
    learn_place();
    screen.changed = true;
    screen.look = CursorLook::hidden;
}

void new_line() {
    screen.row = std::min(screen.row, window_bottom());
    screen.column = 1;
    if (screen.row == window_bottom()) display().scroll_up(1, window_bottom());
    else ++screen.row;
}

// A full row goes on at column 1 of the next: the same move as a new line,
// told to the display as a wrap, so that the terminal keeps the line whole.
void wrap_line() {
    screen.row = std::min(screen.row, window_bottom());
    screen.column = 1;
    display().wrap(screen.row, 1, window_bottom());
    if (screen.row < window_bottom()) ++screen.row;
}

// Bytes shown as glyphs from the cursor on, wrapping where the row is full.
void write_glyphs(std::string_view bytes) {
    while (!bytes.empty()) {
        if (screen.column > screen.width) wrap_line();
        const std::size_t room = std::size_t(screen.width - screen.column + 1);
        const std::string_view run = bytes.substr(0, room);
        display().put(screen.row, screen.column, run);
        screen.column += int(run.size());
        bytes.remove_prefix(run.size());
    }
}

bool has_function(unsigned char byte) {
    switch (byte) {
        case kBell:
        case kTab:
        case kLF:
        case kHome:
        case kClearWindow:
        case kCR:
        case kCursorRight:
        case kCursorLeft:
        case kCursorUp:
        case kCursorDown: return true;
        default: return false;
    }
}

// The cursor moves of 1Ch to 1Fh stay inside the text window. The pending
// wrap counts as the place after the last column.
void cursor_right() {
    if (screen.column < screen.width) ++screen.column;
    else if (screen.row < window_bottom()) {
        ++screen.row;
        screen.column = 1;
    }
}

void cursor_left() {
    if (screen.column > 1) --screen.column;
    else if (screen.row > 1) {
        --screen.row;
        screen.column = screen.width;
    }
}

void carry_out(unsigned char byte) {
    switch (byte) {
        case kBell: display().beep(); break;
        case kTab:
            // At least one blank; the end of a row ends a tab too, so that a
            // row narrower than a tab stop cannot keep it going for ever.
            do write_glyphs(" ");
            while (screen.column <= screen.width && (screen.column - 1) % kTabStop != 0);
            break;
        case kLF:
        case kCR: new_line(); break;
        case kHome:
            screen.row = 1;
            screen.column = 1;
            break;
        case kClearWindow:
            display().clear(1, window_bottom());
            screen.row = 1;
            screen.column = 1;
            break;
        case kCursorRight: cursor_right(); break;
        case kCursorLeft: cursor_left(); break;
        case kCursorUp:
            if (screen.row > 1) --screen.row;
            break;
        case kCursorDown:
            if (screen.row < window_bottom()) ++screen.row;
            break;
        default: break;
    }
}

void console_write(std::string_view text) {
    begin_drawing();
    while (!text.empty()) {
        std::size_t run = 0;
        while (run < text.size() && !has_function((unsigned char)text[run])) ++run;
        write_glyphs(text.substr(0, run));
        if (run == text.size()) return;
        carry_out((unsigned char)text[run]);
        text.remove_prefix(run + 1);
    }
}

// Redirected output: CR and LF become CR LF, NUL is left out, every other
// byte goes as it is; the redirected column follows what was written.
void redirected_write(std::string_view text, std::string& out) {
    for (const char c : text) {
        const auto byte = (unsigned char)c;
        if (byte == 0) continue;
        if (byte == kCR || byte == kLF) {
            out += "\r\n";
            screen.redirected_column = 1;
            continue;
        }
        out += c;
        if (byte == kTab) screen.redirected_column = ((screen.redirected_column - 1) / kTabStop + 1) * kTabStop + 1;
        else if (byte == kHome || byte == kClearWindow) screen.redirected_column = 1;
        else ++screen.redirected_column;
    }
}

// The fit rule: an item that does not fit on the rest of the line starts a
// new one, unless the line is empty; an item is never cut.
bool starts_new_line(int width, int characters_on_line, std::size_t length) {
    if (width == kUnlimitedWidth || characters_on_line == 0) return false;
    return length >= std::size_t(kLongItem) || length > std::size_t(width - characters_on_line);
}

void print_to_file(int file_number, std::initializer_list<Text> items, bool line_break) {
    check_output_file(file_number);
    // A file's width is 255, so the fit rule never breaks its lines.
    for (const Text& item : items) write_file_bytes(file_number, item);
    if (line_break) {
        constexpr char kLineEnd[] = {char(kCR), char(kLF)};
        write_file_bytes(file_number, std::string_view(kLineEnd, sizeof kLineEnd));
    }
}

void print_redirected(std::initializer_list<Text> items, bool line_break) {
    std::string out;
    for (const Text& item : items) {
        if (starts_new_line(screen.width, screen.redirected_column - 1, item.size())) redirected_write("\r", out);
        redirected_write(item, out);
    }
    if (line_break) redirected_write("\r", out);
    platform::stdout_write(out);
}

void print_on_console(std::initializer_list<Text> items, bool line_break) {
    learn_place();
    for (const Text& item : items) {
        if (starts_new_line(screen.width, screen.column - 1, item.size())) {
            begin_drawing();
            new_line();
        }
        console_write(item);
    }
    if (line_break) console_write("\r");
    present();
}

}  // namespace

void print_items(int target, std::initializer_list<Text> items, bool line_break, const SourcePlace& where) {
    ServiceCall call(where);
    if (target != kScreen) {
        print_to_file(target, items, line_break);
        return;
    }
    follow_size_change(0);
    if (screen.redirected) print_redirected(items, line_break);
    else print_on_console(items, line_break);
}

void screen_setup(platform::Display& drawn_on, bool output_redirected) {
    shown_on = &drawn_on;
    screen = ScreenState{};
    screen.set_up = true;
    screen.redirected = output_redirected;
    take_size();
    take_cursor_place(std::nullopt);
    if (screen_is_shown()) screen.place_due = ScreenState::PlaceDue::at_start;
}

// The cursor in its start-up look where the screen output stands. Where
// that is not known (nothing drawn since the cursor was last handed over,
// or the window resized since) the cursor is left where it is: the
// terminal's own reset shows it in its start-up look.
void hand_cursor_over() {
    follow_size_change(0);
    if (place_unknown()) return;
    screen.look = CursorLook::start_up;
    present();
}

void screen_restore() {
    if (screen.set_up) hand_cursor_over();
}

void screen_before_command() {
    if (screen.set_up) hand_cursor_over();
    platform::stdout_flush();
}

void screen_after_command() {
    if (!screen_is_shown()) return;
    display().lost_track();
    screen.presented_look = CursorLook::start_up;
    // Read again before the next drawing; a cursor the command left on the
    // last row then starts a new line. This replaces any earlier reading
    // still due: the command has moved the cursor since.
    screen.place_due = ScreenState::PlaceDue::after_command;
}

bool screen_follow_resize(std::size_t following) { return follow_size_change(following); }

bool screen_follow_continue() {
    follow_continue();
    return std::exchange(moved_while_stopped, false);
}

void screen_put_glyph(unsigned char byte) {
    begin_drawing();
    const char glyph = char(byte);
    write_glyphs(std::string_view(&glyph, 1));
}

void screen_cursor_back() {
    begin_drawing();
    if (screen.column > screen.width) screen.column = screen.width;
    else cursor_left();
}

void screen_new_line() {
    begin_drawing();
    new_line();
}

bool screen_in_pending_wrap() {
    learn_place();
    return screen.column > screen.width;
}

std::size_t screen_places_before_cursor() {
    learn_place();
    return std::size_t(screen.row - 1) * std::size_t(screen.width) + std::size_t(screen.column - 1);
}

void screen_show_cursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::hidden: screen.look = CursorLook::hidden; break;
        case CursorShape::overwrite: screen.look = CursorLook::underline; break;
        case CursorShape::insert: screen.look = CursorLook::block; break;
    }
    // The cursor is put inside the text window before it is shown or hidden.
    learn_place();
}

void screen_flush() { present(); }

}  // namespace klordeck
