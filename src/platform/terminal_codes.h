// The control sequences of the user's terminal that the display and the
// cursor position report use, as the terminal's terminfo entry gives them.
// Each is empty where the entry lacks it: the display then does without
// (text, CR, LF, BS and its own idea of where the cursor stands).
#pragma once

#include <functional>
#include <string>

namespace platform {

struct TerminalCodes {
    // Rows and columns from 1.
    std::function<std::string(int row, int column)> cursor_position;
    std::function<std::string(int top, int bottom)> scroll_region;
    // The shapes by their DEC numbers (0 the terminal's own, 1 a blinking
    // block, 3 a blinking underline).
    std::function<std::string(int shape)> cursor_shape;
    std::string hide_cursor;
    std::string show_cursor;
    std::string very_visible_cursor;  // the block of a console without shapes
    std::string erase_to_end_of_line;
    std::string cursor_back;
    // The terminal's own colours, without bold, blink or reverse.
    std::string plain_attribute;
    std::string sound_bell;
    std::string cursor_report_query;
    // The cursor stays on the last column after writing it, with the wrap
    // pending until the next character; without it the display leaves the
    // last column alone.
    bool pending_wrap = false;
};

// The codes of the terminal named by TERM, reached by fd; none at all when
// TERM names no terminal that terminfo knows.
TerminalCodes terminfo_codes(int fd);

}  // namespace platform
