// Key poll, one of the two keyboard services build mode asks its questions
// with, and the translation of keystrokes it shares with line entry
// (services/line_entry.h).
#pragma once

#include "core/call_site.h"
#include "core/text.h"
#include "platform/key_decoder.h"

namespace klordeck {

// Looks for a waiting keystroke without echo: the empty text, one
// character, or 00h and a scan code for an extended key. On the terminal it
// sleeps until a key comes (a resize, a stop or a Ctrl-Break does not end
// the wait; a terminating signal ends the program), so that a caller
// polling in a loop does not keep a processor busy. With standard input
// redirected it reads one byte, and ends the program at the end of
// the input.
Text key_poll(const SourcePlace& where = SourcePlace::current());

// The translation of a keystroke that both services share.
enum class KeyClass {
    ordinary,       // a character, 01h to FFh
    editing,        // the cursor and editing keys, by scan code
    function_key,   // F1 to F12
    other_special,  // Alt with a letter, Shift-, Ctrl- and Alt-F11 and F12
    pass_through,   // the other extended keys of the table
    discarded,      // FDh, and extended keys the table does not list
    ctrl_break,
};

// What an editing key does in line entry; none: it only sounds the bell
// (Up, Down, Ctrl-Home, Ctrl-PgDn).
enum class EditingCommand {
    none,
    start_of_line,
    end_of_line,
    cursor_left,
    cursor_right,
    word_left,
    word_right,
    erase_to_end,
    toggle_insert,
    delete_character,
};

struct TranslatedKey {
    KeyClass key_class;
    unsigned char code;  // the character of an ordinary key, else the scan code
    EditingCommand editing = EditingCommand::none;
};

TranslatedKey translate_keystroke(platform::Keystroke keystroke);

}  // namespace klordeck
