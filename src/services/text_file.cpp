// Stand-in until the file service lands.
#include "services/text_file.h"

#include "core/ending.h"

namespace klordeck {

void open_file(const Text&, int, FileMode, const SourcePlace& where) {
    raise_error(kFileNotFound, where);
}
Text read_line(int, const SourcePlace& where) { raise_error(kInputPastEndOfFile, where); }
bool at_end(int, const SourcePlace&) { return true; }
void write_file_byte(int, unsigned char, const SourcePlace&) {}
void close_file(int, const SourcePlace&) {}
void close_all_files() {}
void delete_files(const Text&, const SourcePlace&) {}
void check_output_file(int) {}
int output_file_column(int) { return 0; }

}  // namespace klordeck
