// Key poll, and the translation of keystrokes that it shares with line
// entry (services/line_entry.cpp).
#include "services/key_poll.h"

#include "core/ending.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace klordeck {

namespace {

// The PC answered "nothing waiting" at once, and a question loop spun. Here
// the poll sleeps until a key comes first, so that a question waiting for
// its answer wakes for nothing: a signal wakes the wait and it sleeps on (a
// Ctrl-Break is dropped, a resize is the screen's affair at its next draw).
// Without a terminal to wait on it answers "nothing waiting" at once.
constexpr int kWaitForAKey = -1;

constexpr unsigned char kDiscardedCharacter = 0xFD;

KeyClass class_of_scan_code(unsigned char scan) {
    const auto in = [scan](int low, int high) { return scan >= low && scan <= high; };
    if (in(0x3B, 0x44) || scan == 0x85 || scan == 0x86) return KeyClass::function_key;
    if (in(0x87, 0x8C) || in(0x10, 0x19) || in(0x1E, 0x26) || in(0x2C, 0x32)) return KeyClass::other_special;
    switch (scan) {
        case 0x47:
        case 0x4F:
        case 0x4B:
        case 0x4D:
        case 0x73:
        case 0x74:
        case 0x75:
        case 0x52:
        case 0x53:  // with a command
        case 0x48:
        case 0x50:
        case 0x77:
        case 0x76:  // without one
            return KeyClass::editing;
        default: break;
    }
    if (scan == 0x03 || scan == 0x0F || scan == 0x49 || scan == 0x51 || in(0x54, 0x72) || in(0x78, 0x84)) {
        return KeyClass::pass_through;
    }
    return KeyClass::discarded;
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
    return {class_of_scan_code(keystroke.scan), keystroke.scan};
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
        if (!platform::keyboard().keystroke_waiting(kWaitForAKey)) return "";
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
