// Stand-in until the screen service lands.
#include "services/screen.h"

#include "platform/console.h"
#include "services/text_file.h"

namespace klordeck {

void print_items(int target, std::initializer_list<Text> items, bool line_break,
                 const SourcePlace&) {
    for (const Text& item : items) {
        if (target == kScreen) platform::stdout_write(item);
        else for (unsigned char c : item) write_file_byte(target, c);
    }
    if (line_break) {
        if (target == kScreen) platform::stdout_write("\r\n");
        else {
            write_file_byte(target, '\r');
            write_file_byte(target, '\n');
        }
    }
}
void screen_setup() {}
void screen_restore() {}
void screen_before_command() {}
void screen_after_command() {}
void screen_put_glyph(unsigned char) {}
void screen_cursor_back() {}
void screen_new_line() {}
bool screen_in_pending_wrap() { return false; }
void screen_show_cursor(CursorShape) {}
void screen_flush() {}

}  // namespace klordeck
