// Key poll, and the translation of keystrokes that it shares with line
// entry (services/line_entry.cpp).
#include "services/key_poll.h"

#include "core/ending.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"

namespace klordeck {

namespace {

// The PC answered "nothing waiting" at once, and a question loop spun. Here
// the poll waits up to this long for a key first, so that the loop sleeps
// instead; a key that comes during the wait is taken at once.
constexpr int kPollWaitMilliseconds = 50;

constexpr unsigned char kDiscardedCharacter = 0xFD;

namespace pc_key = platform::pc_key;

// The extended keys the translation knows, by scan code: their class and,
// for an editing key, what it does in line entry. Any other scan code is
// discarded.
struct ExtendedKeyRow {
    unsigned char first;
    unsigned char last;
    KeyClass key_class;
    EditingCommand editing = EditingCommand::none;
};

constexpr ExtendedKeyRow kExtendedKeys[] = {
    {pc_key::kF1, pc_key::kF10, KeyClass::function_key},
    {pc_key::kF11, pc_key::kF12, KeyClass::function_key},
    {pc_key::kShiftF11, pc_key::kAltF12, KeyClass::other_special},
    {pc_key::kAltQ, pc_key::kAltP, KeyClass::other_special},
    {pc_key::kAltA, pc_key::kAltL, KeyClass::other_special},
    {pc_key::kAltZ, pc_key::kAltM, KeyClass::other_special},
    {pc_key::kHome, pc_key::kHome, KeyClass::editing, EditingCommand::start_of_line},
    {pc_key::kEnd, pc_key::kEnd, KeyClass::editing, EditingCommand::end_of_line},
    {pc_key::kLeft, pc_key::kLeft, KeyClass::editing, EditingCommand::cursor_left},
    {pc_key::kRight, pc_key::kRight, KeyClass::editing, EditingCommand::cursor_right},
    {pc_key::kCtrlLeft, pc_key::kCtrlLeft, KeyClass::editing, EditingCommand::word_left},
    {pc_key::kCtrlRight, pc_key::kCtrlRight, KeyClass::editing, EditingCommand::word_right},
    {pc_key::kCtrlEnd, pc_key::kCtrlEnd, KeyClass::editing, EditingCommand::erase_to_end},
    {pc_key::kIns, pc_key::kIns, KeyClass::editing, EditingCommand::toggle_insert},
    {pc_key::kDel, pc_key::kDel, KeyClass::editing, EditingCommand::delete_character},
    {pc_key::kUp, pc_key::kUp, KeyClass::editing},
    {pc_key::kDown, pc_key::kDown, KeyClass::editing},
    {pc_key::kCtrlHome, pc_key::kCtrlHome, KeyClass::editing},
    {pc_key::kCtrlPgDn, pc_key::kCtrlPgDn, KeyClass::editing},
    {pc_key::kCtrl2, pc_key::kCtrl2, KeyClass::pass_through},
    {pc_key::kTab, pc_key::kTab, KeyClass::pass_through},  // Shift-Tab
    {pc_key::kPgUp, pc_key::kPgUp, KeyClass::pass_through},
    {pc_key::kPgDn, pc_key::kPgDn, KeyClass::pass_through},
    {pc_key::kShiftF1, pc_key::kCtrlPrintScreen, KeyClass::pass_through},  // Shift-, Ctrl- and Alt-F1 to F10
    {pc_key::kAlt1, pc_key::kCtrlPgUp, KeyClass::pass_through},            // Alt with the top row
};

TranslatedKey translate_extended(unsigned char scan) {
    for (const ExtendedKeyRow& row : kExtendedKeys) {
        if (scan >= row.first && scan <= row.last) return {row.key_class, scan, row.editing};
    }
    return {KeyClass::discarded, scan};
}

}  // namespace

TranslatedKey translate_keystroke(platform::Keystroke keystroke) {
    // The enhanced keyboard marks its grey keys with E0h (or F0h) in place of
    // 00h. The characters E0h and F0h typed as such (scan code 0) stay characters.
    if ((keystroke.character == 0xE0 || keystroke.character == 0xF0) && keystroke.scan != 0) {
        keystroke.character = 0x00;
    }
    if (keystroke.character == kDiscardedCharacter) return {KeyClass::discarded, keystroke.character};
    if (keystroke.character != 0) return {KeyClass::ordinary, keystroke.character};
    if (keystroke.scan == 0) return {KeyClass::ctrl_break, 0};
    return translate_extended(keystroke.scan);
}

Text key_poll(const SourcePlace& where) {
    ServiceCall call(where);
    platform::stdout_flush();
    if (!platform::keyboard().is_console()) {
        const std::optional<unsigned char> byte = platform::keyboard().read_stdin_byte();
        if (!byte) end_program();
        return Text(1, char(*byte));
    }
    for (;;) {
        if (!platform::keyboard().keystroke_waiting(kPollWaitMilliseconds)) return "";
        const TranslatedKey key = translate_keystroke(platform::keyboard().take_keystroke());
        switch (key.key_class) {
            case KeyClass::ordinary: return Text(1, char(key.code));
            case KeyClass::ctrl_break: continue;  // dropped: the next key, or nothing
            case KeyClass::discarded: return "";
            default: return Text{'\0', char(key.code)};
        }
    }
}

}  // namespace klordeck
