// Stand-in until the file service lands.
#include "services/text_file.h"

#include "core/ending.h"

namespace klordeck {

void open_file(const Text&, int, FileMode, const std::source_location& where) {
    raise_error(kFileNotFound, where);
}
Text read_line(int, const std::source_location& where) { raise_error(kInputPastEndOfFile, where); }
bool at_end(int, const std::source_location&) { return true; }
void write_file_byte(int, unsigned char, const std::source_location&) {}
void close_file(int, const std::source_location&) {}
void close_all_files() {}
void delete_files(const Text&, const std::source_location&) {}
void check_output_file(int) {}
int output_file_column(int) { return 0; }

}  // namespace klordeck
