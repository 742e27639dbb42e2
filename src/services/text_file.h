// Text files named by file number (1 to 255), read line by line and written
// byte by byte through 512-byte buffers, with the semantics of DOS text files
// on the host's file system. No operation returns an error: a failure raises
// its numbered run-time error and the program ends.
//
// A file written replaces the old one whole, or not at all: the bytes go to
// a new version beside it, which takes its place when the program closes
// the file (close_file, close_all_files), or when it ends normally with the
// file still open (close_files_at_ending).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/call_site.h"
#include "core/text.h"

namespace klordeck {

enum class FileMode { input, output };

void open_file(const Text& name, int file_number, FileMode mode, const SourcePlace& where = SourcePlace::current());
// open_file for input, except that a file that does not exist is no error:
// false, and nothing is opened. Every other failure raises as open_file's.
bool open_file_if_present(const Text& name, int file_number, const SourcePlace& where = SourcePlace::current());
// The next line, without the CR that ended it and the one LF after that CR.
Text read_line(int file_number, const SourcePlace& where = SourcePlace::current());
// Passes over the next `count` lines exactly as that many read_line calls
// read them (the same errors included), without keeping them: for lines
// that are only counted.
void skip_lines(int file_number, std::uint64_t count, const SourcePlace& where = SourcePlace::current());
// True when no line is left: the next byte is 1Ah or there is none.
bool at_end(int file_number, const SourcePlace& where = SourcePlace::current());
// Passes over every line that is left, as at_end and a skip_lines of one
// line in turn would (the same errors included), and gives how many there
// were.
std::uint64_t skip_to_end(int file_number, const SourcePlace& where = SourcePlace::current());
// Adds the bytes to the file's buffer, which is written out each time it is
// full.
void write_file_bytes(int file_number, std::string_view bytes, const SourcePlace& where = SourcePlace::current());
// Writes out and closes one file; a number that is not open is passed over.
// An output file written out whole takes the place of the file it replaces
// here, and the file replaced is kept with the extension BAK; a failure to
// write it out or to put it in place leaves both as they were.
void close_file(int file_number, const SourcePlace& where = SourcePlace::current());
void close_all_files(const SourcePlace& where = SourcePlace::current());
// Ending step 1: every file still open closed. At an ending with exit
// status 0, the normal end, what the run wrote takes the place of the old
// files as a close does; every other ending leaves the files still open
// byte for byte as they were (or absent).
void close_files_at_ending(const SourcePlace& where = SourcePlace::current());
// Deletes every file that matches (wildcards allowed in the last part).
void delete_files(const Text& name, const SourcePlace& where = SourcePlace::current());

// For print statements aimed at a file: raises "Bad file name or number" or
// "Bad file mode" unless the number is open for output.
void check_output_file(int file_number);

}  // namespace klordeck
