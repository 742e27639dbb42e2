// Text files named by file number (1 to 255), read line by line and written
// byte by byte through 512-byte buffers, with the semantics of DOS text files
// on the host's file system. No operation returns an error: a failure raises
// its numbered run-time error and the program ends.
#pragma once

#include <source_location>

#include "core/text.h"

namespace klordeck {

enum class FileMode { input, output };

void open_file(const Text& name, int file_number, FileMode mode,
               const std::source_location& where = std::source_location::current());
// The next line, without the CR that ended it and the one LF after that CR.
Text read_line(int file_number, const std::source_location& where = std::source_location::current());
// True when no line is left: the next byte is 1Ah or there is none.
bool at_end(int file_number, const std::source_location& where = std::source_location::current());
void write_file_byte(int file_number, unsigned char byte,
                     const std::source_location& where = std::source_location::current());
// Writes out and closes one file; a number that is not open is passed over.
void close_file(int file_number, const std::source_location& where = std::source_location::current());
void close_all_files();
// Deletes every file that matches (wildcards allowed in the last part).
void delete_files(const Text& name, const std::source_location& where = std::source_location::current());

// For print statements aimed at a file: raises "Bad file name or number" or
// "Bad file mode" unless the number is open for output.
void check_output_file(int file_number);
// Printable bytes written to an output file since its last CR.
int output_file_column(int file_number);

}  // namespace klordeck
