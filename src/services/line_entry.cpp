// Line entry: one typed line with echo and line editing, at most 255
// characters. Keys typed ahead are applied in groups of up to 16 with one
// redraw, and a redraw writes only from the place of the change to the end
// of the text.
#include "services/line_entry.h"

#include <algorithm>
#include <optional>

#include "core/ending.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "services/key_poll.h"
#include "services/screen.h"

namespace klordeck {

namespace {

constexpr std::size_t kLongestEntry = 255;
constexpr std::size_t kMostPending = 16;
constexpr std::size_t kTabWidth = 8;
const Text kTabBlanks(kTabWidth, ' ');

constexpr unsigned char kBlank = 0x20;
// Ctrl-Z (kEndOfFileByte): in a text file it ends the file, so a
// description holding it would hide every later entry. It is refused with
// the bell, as FEh is.

// The control characters that are typed into the text like any other.
bool is_typed_control(unsigned char c) {
    return c == 0x01 || c == 0x04 || c == 0x0F || c == 0x10 || c == 0x11 || c == 0x13 || (c >= 0x16 && c <= 0x19);
}

bool is_word_character(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void sound_bell() { platform::stdout_write("\a"); }

// Redirected standard input: each byte is the key of that character code;
// 00h is taken as FEh, and FEh itself is refused with the bell.
TranslatedKey translate_byte(unsigned char byte) {
    if (byte == 0x00) return {KeyClass::ordinary, 0xFE};
    if (byte == 0xFE) return {KeyClass::other_special, 0};
    return {KeyClass::ordinary, byte};
}

class Entry {
public:
    explicit Entry(bool echo) : echo_(echo) {}

    // An entry that would begin in the pending wrap begins at column 1 of
    // the next row.
    void begin() {
        if (echo_ && screen_in_pending_wrap()) {
            screen_put_glyph(kBlank);
            screen_cursor_back();
        }
    }

    void apply_pending() {
        if (pending_.empty()) return;
        const Text group = pending_;
        pending_.clear();
        apply_typed(group);
    }

    void show_cursor_and_wait() {
        if (echo_) {
            screen_show_cursor(insert_ ? CursorShape::insert : CursorShape::overwrite);
            screen_flush();
        }
        platform::stdout_flush();
    }

    void hide_cursor() {
        if (echo_) screen_show_cursor(CursorShape::hidden);
    }

    // After a resize of the window the terminal has moved the text, and the
    // cursor with it, to fit the new width: the whole text is drawn again
    // from its first character, which stands as many places before the
    // cursor as the cursor index says, so it covers the old one exactly.
    // Where a narrower window has pushed the text's start above the top,
    // only what is still on the screen is drawn: the rest stands above it,
    // on the same line of the terminal's, and comes back with a wider one.
    void follow_resize() {
        if (!echo_ || !screen_follow_resize(text_.size() - shown_)) return;
        redraw_after_move_from(shown_, 0, text_.size());
    }

    // After a stop, once the program goes on with the cursor moved (by the
    // shell's job messages): the whole text is drawn again from where the
    // cursor now stands, as if the entry began there.
    void follow_continue() {
        if (!echo_ || !screen_follow_continue()) return;
        shown_ = 0;
        redraw_after_move_from(0, 0, text_.size());
    }

    // Carries out one key; true when it was Enter.
    bool act(TranslatedKey key) {
        const bool refused = key.key_class == KeyClass::ordinary && key.code == kEndOfFileByte;
        switch (refused ? KeyClass::other_special : key.key_class) {
            case KeyClass::ordinary:
                if (key.code >= kBlank || is_typed_control(key.code)) {
                    if (pending_.size() >= kMostPending) apply_pending();
                    pending_ += char(key.code);
                    return false;
                }
                apply_pending();
                return control_command(key.code);
            case KeyClass::editing: apply_pending(); return editing_command(key.editing);
            case KeyClass::function_key: apply_pending(); return false;
            case KeyClass::other_special:
            case KeyClass::pass_through:
                apply_pending();
                sound_bell();
                return false;
            case KeyClass::discarded: return false;
            case KeyClass::ctrl_break: break_command();
        }
        return false;
    }

    // The whole text written out, the cursor left at its end.
    void move_to_end() {
        if (echo_) {
            for (std::size_t i = shown_; i < text_.size(); ++i) screen_put_glyph(static_cast<unsigned char>(text_[i]));
            screen_flush();
        }
        cursor_ = text_.size();
        shown_ = cursor_;
    }

    [[noreturn]] void break_command() {
        move_to_end();
        break_ending();
    }

    // After Enter: the line break, from where the cursor stood.
    Text finish() {
        if (echo_) {
            screen_new_line();
            screen_show_cursor(CursorShape::hidden);
            screen_flush();
        }
        if (platform::stdout_redirected()) platform::stdout_write(text_ + "\r\n");
        return text_;
    }

private:
    bool control_command(unsigned char c) {
        switch (c) {
            case 0x02: word_left(); break;
            case 0x03: break_command();
            case 0x05: erase_to_end(); break;
            case 0x06: word_right(); break;
            case 0x08: backspace(); break;
            case 0x09: tab(); break;
            case 0x0A: insert_ = false; break;  // line feed: nothing else
            case 0x0B: start_of_line(); break;
            case kCR: enter(); return true;  // Enter
            case 0x0E: end_of_line(); break;
            case 0x12: insert_ = !insert_; break;
            case 0x14: break;  // key-line toggle: nothing to see
            case 0x15:
            case 0x1B: erase_line(); break;
            case 0x1C: cursor_right(); break;
            case 0x1D: cursor_left(); break;
            default: sound_bell(); break;  // 07h, 0Ch, 1Eh, 1Fh
        }
        return false;
    }

    bool editing_command(EditingCommand command) {
        switch (command) {
            case EditingCommand::start_of_line: start_of_line(); break;
            case EditingCommand::end_of_line: end_of_line(); break;
            case EditingCommand::cursor_left: cursor_left(); break;
            case EditingCommand::cursor_right: cursor_right(); break;
            case EditingCommand::word_left: word_left(); break;
            case EditingCommand::word_right: word_right(); break;
            case EditingCommand::erase_to_end: erase_to_end(); break;
            case EditingCommand::toggle_insert: insert_ = !insert_; break;
            case EditingCommand::delete_character: delete_under_cursor(); break;
            case EditingCommand::none: sound_bell(); break;
        }
        return false;
    }

    // Typed characters (a group of pending keys, or a tab's blanks): all of
    // them, or none with the bell when the text would pass 255 characters.
    void apply_typed(const Text& typed) {
        const std::size_t old_length = text_.size();
        if (insert_) {
            if (old_length + typed.size() > kLongestEntry) return sound_bell();
            text_.insert(cursor_, typed);
        } else {
            if (std::max(old_length, cursor_ + typed.size()) > kLongestEntry) return sound_bell();
            text_.replace(cursor_, std::min(typed.size(), old_length - cursor_), typed);
        }
        const std::size_t from = cursor_;
        cursor_ += typed.size();
        redraw(from, old_length);
    }

    void move_cursor_to(std::size_t place) {
        const std::size_t from = std::min(cursor_, place);
        cursor_ = place;
        redraw(from, text_.size());
    }

    void word_left() {
        insert_ = false;
        while (cursor_ > 0 && !is_word_character(static_cast<unsigned char>(text_[cursor_ - 1])))
            move_cursor_to(cursor_ - 1);
        while (cursor_ > 0 && is_word_character(static_cast<unsigned char>(text_[cursor_ - 1])))
            move_cursor_to(cursor_ - 1);
    }

    void word_right() {
        insert_ = false;
        while (cursor_ < text_.size() && is_word_character(static_cast<unsigned char>(text_[cursor_])))
            move_cursor_to(cursor_ + 1);
        while (cursor_ < text_.size() && !is_word_character(static_cast<unsigned char>(text_[cursor_])))
            move_cursor_to(cursor_ + 1);
    }

    void erase_to_end() {
        insert_ = false;
        const std::size_t old_length = text_.size();
        text_.erase(cursor_);
        redraw(cursor_, old_length);
    }

    void erase_line() {
        insert_ = false;
        const std::size_t old_length = text_.size();
        const std::size_t old_cursor = cursor_;
        text_.clear();
        cursor_ = 0;
        redraw_after_move_from(old_cursor, 0, old_length);
    }

    void start_of_line() {
        insert_ = false;
        if (cursor_ != 0) move_cursor_to(0);
    }

    void end_of_line() {
        insert_ = false;
        if (cursor_ != text_.size()) move_cursor_to(text_.size());
    }

    // At the end of the text a blank is typed, so the text grows by one.
    void cursor_right() {
        insert_ = false;
        if (cursor_ == text_.size()) {
            if (pending_.size() >= kMostPending) apply_pending();
            pending_ += char(kBlank);
        } else {
            move_cursor_to(cursor_ + 1);
        }
    }

    void cursor_left() {
        insert_ = false;
        if (cursor_ > 0) move_cursor_to(cursor_ - 1);
    }

    void backspace() {
        if (text_.empty()) return;
        const std::size_t old_length = text_.size();
        const std::size_t old_cursor = cursor_;
        if (cursor_ > 0) --cursor_;
        text_.erase(cursor_, 1);
        redraw_after_move_from(old_cursor, cursor_, old_length);
    }

    void delete_under_cursor() {
        if (cursor_ >= text_.size()) return;
        const std::size_t old_length = text_.size();
        text_.erase(cursor_, 1);
        redraw(cursor_, old_length);
    }

    void tab() { apply_typed(kTabBlanks.substr(0, kTabWidth - cursor_ % kTabWidth)); }

    // Enter leaves later output to go on from where the cursor stood.
    void enter() {
        insert_ = false;
        const std::size_t stood_at = cursor_;
        move_to_end();
        if (echo_) back_to(text_.size(), stood_at);
    }

    // The screen cursor is at the old cursor index; the change began at from.
    void redraw(std::size_t from, std::size_t old_length) { redraw_after_move_from(shown_, from, old_length); }

    void redraw_after_move_from(std::size_t old_place, std::size_t from, std::size_t old_length) {
        if (!echo_) {
            shown_ = cursor_;
            return;
        }
        // Text above the window's top is not drawn: the redraw begins with
        // the first character still on the screen.
        const std::size_t drawn_from = back_to(old_place, from);
        for (std::size_t i = drawn_from; i < text_.size(); ++i) screen_put_glyph(static_cast<unsigned char>(text_[i]));
        std::size_t at = std::max(drawn_from, text_.size());
        if (old_length > at) {
            const std::size_t blanks = old_length - at;
            for (std::size_t i = 0; i < blanks; ++i) screen_put_glyph(kBlank);
            at = back_to(at + blanks, at);
        }
        shown_ = back_to(at, cursor_);
        // The cursor shows at column 1 of the next row, not past the last column.
        if (screen_in_pending_wrap()) {
            screen_put_glyph(shown_ < text_.size() ? static_cast<unsigned char>(text_[shown_]) : kBlank);
            screen_cursor_back();
        }
    }

    // Moves the screen cursor back from the place of index `from` towards
    // that of index `to`, no further than the window's top; gives the index
    // it reached.
    static std::size_t back_to(std::size_t from, std::size_t to) {
        const std::size_t places = std::min(from - to, screen_places_before_cursor());
        back(places);
        return from - places;
    }

    static void back(std::size_t places) {
        for (std::size_t i = 0; i < places; ++i) screen_cursor_back();
    }

    const bool echo_;
    Text text_;
    std::size_t cursor_ = 0;
    std::size_t shown_ = 0;  // where the screen cursor stands, as an index (above the
                             // cursor index when that place is above the window)
    bool insert_ = false;
    Text pending_;
};

}  // namespace

Text line_entry(const SourcePlace& where) {
    ServiceCall call(where);
    const bool console = platform::keyboard().is_console();
    // With both standard handles redirected nothing is shown at all.
    Entry entry(console || !platform::stdout_redirected());
    entry.begin();
    for (;;) {
        if (console && !platform::keyboard().keystroke_waiting(0)) entry.apply_pending();
        entry.follow_continue();
        entry.follow_resize();
        entry.show_cursor_and_wait();
        if (console && !platform::keyboard().wait_for_keystroke_or_resize()) continue;
        std::optional<TranslatedKey> key;
        if (console) {
            key = translate_keystroke(platform::keyboard().take_keystroke());
        } else if (const std::optional<unsigned char> byte = platform::keyboard().read_stdin_byte()) {
            key = translate_byte(*byte);
        }
        // A stop may have come while the key was awaited: the screen learns
        // of it before the key draws anything.
        entry.follow_continue();
        entry.hide_cursor();
        if (!key) {
            entry.move_to_end();
            raise_error(kInputPastEndOfFile, where);
        }
        if (entry.act(*key)) return entry.finish();
    }
}

}  // namespace klordeck
