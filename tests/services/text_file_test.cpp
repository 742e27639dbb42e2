/*
 * Tests the text file services in a scratch folder: how input is cut into lines, how output takes
 * the place of a file, how names are matched, and which run-time error a failure gives. A typical
 * test lays out files with write_file, runs a body under run_to_ending or error_of, and compares
 * the captured output, the exit status or the folder with what it expects. Expectations come from
 * tables of cases or from BytewiseReading, a second, slow reading by the same line rules. Host
 * failures are armed through the fixture's host_, counted by the kind of call, so a test can pick
 * the very read or write that fails.
 */
#include "services/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/ending.h"
#include "platform/dos_files.h"
#include "platform/signals.h"
#include "support/ending_capture.h"
#include "support/failing_file_host.h"
#include "support/fake_dos.h"
#include "support/files_closed_at_ending.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace klordeck {
namespace {

namespace fs = std::filesystem;
using testing_support::Ended;
using testing_support::HostCall;
using testing_support::read_file;
using testing_support::run_to_ending;
using testing_support::write_file;

// Each test works in a fresh folder of its own, which is the current
// directory, with the ending steps closing every file as in the program.
class TextFiles : public ::testing::Test {
protected:
    // Closes what a test may have left open, so that its file numbers are free for the next one.
    // Closing can itself end in a run-time error, so it runs inside run_to_ending, which takes the
    // ending in. The fixture's members are still alive here; they go after TearDown.
    void TearDown() override {
        run_to_ending([] { close_all_files(); });
    }

    // Members are built in this order and destroyed in reverse, so host_ goes first, then the
    // folder, and closing_ last.
    testing_support::FilesClosedAtEnding closing_;
    testing_support::ScratchFolder folder_{"klordeck-files"};
    testing_support::FailingFileHost host_;
};

void print_to(int file_number, const std::string& bytes) { write_file_bytes(file_number, bytes); }

// The message of the run-time error a body ended with; empty after the
// normal end.
std::string error_of(const Ended& ended) {
    // An error ending prints CR LF, the message and then " in module": from "\r\nDisk full in
    // module ..." end is 11, and the 9 bytes from 2 on give "Disk full". Output of another shape
    // is returned whole, so that something unexpected shows in the failing comparison instead of
    // passing for an empty message.
    const std::size_t end = ended.output.find(" in module");
    if (ended.output.substr(0, 2) != "\r\n" || end == std::string::npos) return ended.output;
    return ended.output.substr(2, end - 2);
}

// The exit status is dropped here; a test that checks it calls run_to_ending itself.
std::string error_of(const std::function<void()>& body) { return error_of(run_to_ending(body)); }

// --- the line rules -----------------------------------------------------------

struct LineCase {
    const char* name;
    // Bytes that hold a NUL are built with their length, since a plain literal would be cut at the
    // NUL. A "\x1A" before B or CD is closed and the literal begun again, because a hex escape
    // takes in the hex digits that follow it.
    std::string bytes;
    // What read_line gives in turn until at_end is true. An empty list means at_end is true right
    // after the open, while a list with one empty string is one blank line.
    std::vector<std::string> lines;
};

// With 511 bytes before it, a CR is the last byte of the first 512-byte block, and what follows it
// opens the next. It stands before kLineCases because that table is built from it, and variables
// of one source file are initialized in the order they are written.
const std::string k511(511, 'x');

// A line ends at a CR, and one LF right after it goes with it. In "A\r\r\n" the first CR ends "A";
// the second ends a blank line and takes the LF. A LF that does not follow such a CR is text, and
// a CR right after a run of them is text too: in "\n\r\rX" the first CR is kept and the second
// ends the line. In the NUL case the last NUL yields no text, but it is still a byte to read, so
// it makes one more, blank line.
const LineCase kLineCases[] = {
    {"CR LF", "A\r\nB\r\n", {"A", "B"}},
    {"last line without CR", "A\r\nB", {"A", "B"}},
    {"CR alone", "A\rB", {"A", "B"}},
    {"CR CR LF", "A\r\r\n", {"A", ""}},
    {"one LF after the CR skipped", "A\r\n\nB\r\n", {"A", "\nB"}},
    {"LF inside a line", "A\nB\r\n", {"A\nB"}},
    {"LF CR inside a line", "A\n\rB\r\n", {"A\n\rB"}},
    {"LF run then CR", "A\n\n\rB\rC", {"A\n\n\rB", "C"}},
    {"CR after the kept CR ends", "\n\r\rX", {"\n\r", "X"}},
    {"LF line ends only", "A\nB\n", {"A\nB\n"}},
    {"NUL dropped", std::string("A\0B\r\n\0", 6), {"AB", ""}},
    {"1Ah after a line",
     "A\r\n\x1A"
     "B\r\n",
     {"A"}},
    {"1Ah inside a line",
     "AB\x1A"
     "CD\r\n",
     {"AB"}},
    {"1Ah after a CR", "A\r\x1A\n", {"A"}},
    {"1Ah alone", "\x1A", {}},
    {"empty file", "", {}},
    {"blank last line", "A\r\nB\r\n\r\n", {"A", "B", ""}},
    {"CR LF across buffers", k511 + "\r\nY", {k511, "Y"}},
    {"CR at a buffer's end", k511 + "\rY", {k511, "Y"}},
    {"600-byte line", std::string(600, 'z') + "\r\n", {std::string(600, 'z')}},
    {"1Ah in the second buffer",
     std::string(600, 'a') + "\x1A"
                             "tail",
     {std::string(600, 'a')}},
};

TEST_F(TextFiles, LinesAndEndFollowTheLineRules) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        write_file("LINES.TXT", c.bytes);
        std::vector<std::string> lines;
        // Starts false, so a body cut short by a run-time error fails the check on it.
        bool ended_at_once = false;
        const Ended ended = run_to_ending([&] {
            open_file("LINES.TXT", 1, FileMode::input);
            // at_end never consumes: asking twice gives the same answer.
            while (!at_end(1) && !at_end(1)) lines.push_back(read_line(1));
            // The loop stops when either of its two questions says the end is reached, so this
            // third one shows whether that answer holds.
            ended_at_once = at_end(1);
            close_file(1);
        });
        EXPECT_EQ(ended.output, "");
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(ended_at_once);
    }
}

TEST_F(TextFiles, ReadingAtTheEndIsInputPastEndOfFile) {
    write_file("EMPTY.TXT", "");
    // The 1Ah ends the file right after its one line, so the second read fails just as the first
    // one does in an empty file.
    write_file("ONE.TXT", "A\r\n\x1A");
    EXPECT_EQ(error_of([] {
                  open_file("EMPTY.TXT", 1, FileMode::input);
                  read_line(1);
              }),
              "Input past end of file");
    EXPECT_EQ(error_of([] {
                  open_file("ONE.TXT", 2, FileMode::input);
                  EXPECT_EQ(read_line(2), "A");
                  read_line(2);
              }),
              "Input past end of file");
}

TEST_F(TextFiles, LinesUpTo32767BytesAndNoLonger) {
    // The first line has the longest length allowed. The second is one byte longer and has no CR,
    // so its error can come from its length alone.
    write_file("LONG.TXT", std::string(32767, 'L') + "\r\n" + std::string(32768, 'M'));
    // Kept outside the body, because the second read_line ends the body before it could hand
    // anything back.
    std::size_t first = 0;
    const Ended ended = run_to_ending([&] {
        open_file("LONG.TXT", 1, FileMode::input);
        first = read_line(1).size();
        read_line(1);
    });
    EXPECT_EQ(first, 32767u);
    EXPECT_EQ(error_of(ended), "Illegal function call");
}

TEST_F(TextFiles, SkippingALinePassesOverWhatReadingWouldGive) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        write_file("LINES.TXT", c.bytes);
        std::size_t skipped = 0;
        std::string after_first_skip;
        run_to_ending([&] {
            open_file("LINES.TXT", 1, FileMode::input);
            while (!at_end(1)) {
                skip_lines(1, 1);
                ++skipped;
                // Only the second line is read and the others are skipped, so the two ways of
                // passing a line alternate on one open file. The read adds to skipped as well: for
                // the lines "A" and "B", one skip and one read make 2, the length of c.lines.
                if (skipped == 1 && !at_end(1)) {
                    after_first_skip = read_line(1);  // reading goes on where skipping stopped
                    ++skipped;
                }
            }
        });
        EXPECT_EQ(skipped, c.lines.size());
        if (c.lines.size() > 1) {
            EXPECT_EQ(after_first_skip, c.lines[1]);
        }
    }
    // Skipping gives back no text, yet it must keep count of a line's length, since a line too
    // long to read is also too long to skip.
    write_file("LONG.TXT", std::string(32768, 'M'));
    EXPECT_EQ(error_of([] {
                  open_file("LONG.TXT", 1, FileMode::input);
                  skip_lines(1, 1);
              }),
              "Illegal function call");
    write_file("EMPTY.TXT", "");
    EXPECT_EQ(error_of([] {
                  open_file("EMPTY.TXT", 1, FileMode::input);
                  skip_lines(1, 1);
              }),
              "Input past end of file");
}

// A read takes one 512-byte block from the file when the buffer is used up:
// bytes changed on disk after it show only from the next block on.
TEST_F(TextFiles, ReadsTakeBlocksOf512Bytes) {
    write_file("BLOCKS.TXT", "A\r\n" + std::string(700, 'b') + "\r\n");
    std::string second;
    run_to_ending([&] {
        open_file("BLOCKS.TXT", 1, FileMode::input);
        EXPECT_EQ(read_line(1), "A");
        // The new contents have the same length, so each offset in the file still means the same
        // place in the line. Only the letter tells which bytes were read before the change and
        // which after it.
        write_file("BLOCKS.TXT", "A\r\n" + std::string(700, 'c') + "\r\n");
        second = read_line(1);
    });
    // "A" and its CR LF take 3 bytes of the first block, which leaves 509 of the old b. The other
    // 191 of the 700 come with the second block, after the rewrite, and are c.
    EXPECT_EQ(second, std::string(509, 'b') + std::string(191, 'c'));
}

// Many lines of every shape, longer than the host is read ahead at once:
// lines from empty to longer than a block, most ended by CR LF, some by a CR
// alone, some holding a LF, a LF CR or a NUL, so that every rule meets the
// edge of a block somewhere.
std::string many_lines_file() {
    // The seed is fixed and the generator starts afresh in each call, so each call returns the
    // same file.
    std::mt19937 random(14);
    // The strings with a NUL give its length of 1, since "\0" taken as a C string would be empty.
    // The empty first entry leaves a line as it was.
    const std::string middles[] = {"", "\n", "\n\r", std::string("\0", 1), "\n" + std::string("\0", 1) + "\r"};
    // CR LF stands four times among the six to make it the usual ending. The last entry ends a
    // line and adds a blank one after it.
    const std::string ends[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\r", "\r\r\n"};
    std::string file;
    while (file.size() < 200000) {
        // About one line in eight may be up to 699 bytes long, more than a 512-byte block; the
        // others stay below 40.
        const std::size_t length = random() % 8 == 0 ? random() % 700 : random() % 40;
        std::string line(length, char('a' + random() % 26));
        // The place may be the very end of the line. A LF put there meets the CR of the line's
        // ending, which then counts as text, so two lines run together. The number of lines is
        // therefore not the number of turns of this loop.
        if (random() % 4 == 0) line.insert(random() % (line.size() + 1), middles[random() % std::size(middles)]);
        file += line + ends[random() % std::size(ends)];
    }
    return file;
}

TEST_F(TextFiles, PassingOverManyLinesMeetsTheLinesThatReadingGives) {
    // The second file is the first with "tail", a 1Ah and more text added, so the count must take
    // in the bytes before the 1Ah and leave out those after it.
    for (const std::string& bytes : {many_lines_file(), std::string(many_lines_file())
                                                            .append("tail\x1A"
                                                                    "after")}) {
        write_file("MANY.TXT", bytes);
        std::vector<std::string> lines;
        std::uint64_t counted = 0;
        std::vector<std::pair<std::size_t, std::string>> after_skips;
        const Ended ended = run_to_ending([&] {
            open_file("MANY.TXT", 1, FileMode::input);
            while (!at_end(1)) lines.push_back(read_line(1));
            close_file(1);
            open_file("MANY.TXT", 1, FileMode::input);
            // The file was closed and opened again, so the count starts at its first line and can
            // be held against the lines just read.
            counted = skip_to_end(1);
            EXPECT_TRUE(at_end(1));
            close_file(1);
            // Skips of every length up to a few blocks, then larger strides.
            for (std::size_t k = 0; k < lines.size(); k += k < 300 ? 1 : 997) {
                open_file("MANY.TXT", 1, FileMode::input);
                // Each skip starts from a fresh open, so after skipping k lines the next read must
                // give lines[k], counted from 0. With k at 0 nothing may be skipped.
                skip_lines(1, k);
                after_skips.emplace_back(k, read_line(1));
                close_file(1);
            }
        });
        // Stops here if the body ended in an error, since the lists it filled would then be
        // incomplete.
        ASSERT_EQ(ended.output, "");
        // Makes sure the file really gave many lines; with few of them the loop over the skips
        // would have shown little.
        ASSERT_GT(lines.size(), 1000u);
        EXPECT_EQ(counted, lines.size());
        for (const auto& [k, line] : after_skips) EXPECT_EQ(line, lines[k]) << "after skipping " << k;
    }
}

// The line rules read one byte at a time, straight from their statement,
// counting the DOS reads: one for each 512-byte block and one more that
// finds the end. A read that fails ends the reading with "Device I/O error"
// there, as the host's EIO does.
class BytewiseReading {
public:
    // Thrown where the program would end with a run-time error. The message is worded as error_of
    // returns it, so the two sides can be compared as strings.
    struct Stop {
        std::string message;
    };

    BytewiseReading(const std::string& file, int failing_read) : file_(file), failing_read_(failing_read) {}

    // Takes one byte and puts it back. The byte was just taken from the block in hand, so
    // position_ is at least 1 and can step back. Asking may read the next block, so a failing read
    // can come out here and not in read_line.
    bool at_end() {
        if (!read_byte()) return true;
        --position_;
        return false;
    }

    // Works with one byte in hand and decides by it: a CR ends the line, a LF begins a run that is
    // text, a NUL is dropped and the rest is appended. With no first byte the call fails, but one
    // byte is enough for a line, even if that line comes out empty.
    std::string read_line() {
        std::optional<unsigned char> byte = read_byte();
        if (!byte) throw Stop{"Input past end of file"};
        std::string line;
        for (;;) {
            if (*byte == 0x0D) {
                // Looks one byte past the CR and puts it back unless it is the LF that belongs to
                // the ending. If the CR was the last byte of its block, this reads the next one,
                // and stepping back then goes from 1 to 0 in the new block. A read that fails here
                // loses the line, though its text was complete.
                const std::optional<unsigned char> next = read_byte();
                if (next && *next != 0x0A) --position_;
                return line;
            }
            if (*byte == 0x0A) {
                // Takes a whole run of LF as text. In "A\n\n\rB\rC" both LF are appended, the CR
                // right after them is kept as well, B follows as usual, and the next CR ends the
                // line as "A\n\n\rB".
                do {
                    append(line, *byte);
                    if (!(byte = read_byte())) return line;
                } while (*byte == 0x0A);
                // One CR after the run is text. Another CR behind it is then the byte in hand and
                // ends the line at the top of the loop.
                if (*byte == 0x0D) {
                    append(line, *byte);
                    if (!(byte = read_byte())) return line;
                }
                continue;  // the byte in hand, by the same rules
            }
            // A dropped NUL does not go through append, so it does not count towards the longest
            // line.
            if (*byte != 0x00) append(line, *byte);
            // The end of the data also ends a line without a CR. The line is returned as it
            // stands, and the next call fails.
            if (!(byte = read_byte())) return line;
        }
    }

private:
    static void append(std::string& line, unsigned char byte) {
        // Checked before the byte is added: the 32767th byte still fits, the 32768th ends the
        // reading.
        if (line.size() == 32767) throw Stop{"Illegal function call"};
        line += char(byte);
    }

    // Gives the next byte of the data, reading a new block when the one in hand is used up, or
    // nothing at the end. A file of 600 bytes takes three reads, of 512, 88 and 0 bytes; the last
    // finds the end.
    std::optional<unsigned char> read_byte() {
        // Once the end was met no further read is made, so asking again neither moves on the count
        // of reads nor meets a failing one.
        if (!more_data_) return std::nullopt;
        if (position_ == count_) {
            // Compares the number of this read, counted from 0, and then counts it. With
            // failing_read_ at -1 the two are never equal.
            if (reads_++ == failing_read_) throw Stop{"Device I/O error"};
            // Moves past the block just used up. On the first read both numbers are 0, so it
            // starts at the file's first byte. start_ grows only by counts that were cut to the
            // rest of the file, so the subtraction below can't go under zero.
            start_ += count_;
            count_ = std::min<std::size_t>(512, file_.size() - start_);
            position_ = 0;
            if (count_ == 0) {
                more_data_ = false;
                return std::nullopt;
            }
        }
        const auto byte = static_cast<unsigned char>(file_[start_ + position_++]);
        if (byte != 0x1A) return byte;
        // The 1Ah is left unread and ends the data for good, whatever bytes follow it, as
        // more_data_ is not set to true again.
        --position_;
        more_data_ = false;
        return std::nullopt;
    }

    // A reference, not a copy: the string given to the constructor must live as long as the
    // reading.
    const std::string& file_;
    int failing_read_;  // counted from 0; -1 for none
    int reads_ = 0;
    std::size_t start_ = 0, count_ = 0, position_ = 0;
    bool more_data_ = true;
};

// What a pass over a file comes to: the count of its lines or the line
// picked, and the run-time error that ended it.
struct PassOutcome {
    // A counting pass sets count and a picking pass sets line; the other field stays at its
    // default. A pass that ended in an error keeps neither, so the outcomes compare equal only
    // when the errors do too.
    std::uint64_t count = 0;
    std::string line;
    std::string error;
    bool operator==(const PassOutcome&) const = default;
};

// The test library prints a value with this when a comparison fails. It gives the length of the
// line and not its text, which can be over 32000 bytes.
std::ostream& operator<<(std::ostream& out, const PassOutcome& o) {
    return out << "{" << o.count << " lines, a line of " << o.line.size() << " bytes, [" << o.error << "]}";
}

// Counts by asking for the end before each line, so the end of the file is no error here, and the
// read that finds the end is part of the pass.
PassOutcome bytewise_count(const std::string& file, int failing_read) {
    BytewiseReading reading(file, failing_read);
    PassOutcome outcome;
    try {
        while (!reading.at_end()) {
            reading.read_line();
            ++outcome.count;
        }
    } catch (const BytewiseReading::Stop& stop) {
        // Drops the lines counted so far, since a pass that ends in an error returns no count.
        outcome = {0, "", stop.message};
    }
    return outcome;
}

// Reads and discards the lines before the one picked and never asks for the end. Picking past the
// last line therefore gives "Input past end of file", and a pick makes only the reads its own
// lines need.
PassOutcome bytewise_pick(const std::string& file, std::uint64_t skipped, int failing_read) {
    BytewiseReading reading(file, failing_read);
    PassOutcome outcome;
    try {
        for (std::uint64_t i = 0; i < skipped; ++i) reading.read_line();
        outcome.line = reading.read_line();
    } catch (const BytewiseReading::Stop& stop) {
        outcome = {0, "", stop.message};
    }
    return outcome;
}

// Files whose lines meet the edges of the blocks in every way the rules have
// for them: realistic lists, lines of odd lengths, LF without CR, blank
// lines, NUL, 1Ah, a CR or a CR LF split by a block's end, a file that ends
// at a block's end, long lines near and past the longest text.
std::vector<std::pair<std::string, std::string>> files_of_every_shape() {
    std::mt19937 random(18);
    const auto word = [&] { return std::string(2 + random() % 8, char('a' + random() % 26)); };
    const auto listing = [&](int lines, const std::string& end) {
        std::string file;
        for (int i = 0; i < lines; ++i) {
            std::string line(1 + random() % 8, char('A' + random() % 26));
            line += "  " + word();
            for (int w = int(random() % 8); w > 0; --w) line += " " + word();
            file += line + end;
        }
        return file;
    };
    const std::string odd = [&] {
        std::string file;
        // The lengths go 0, 3, 24, 171, 140, 453, 524 and so on, below 530, so the line ends fall
        // at scattered places in the blocks, and a line such as the one of 524 bytes is longer
        // than a block.
        for (int length = 0; file.size() < 6000; length = (length * 7 + 3) % 530)
            file += std::string(length, 'o') + "\r\n";
        return file;
    }();
    // 510 bytes with their CR LF fill a block exactly. With 511 the CR is the block's last byte
    // and the LF opens the next block. After one full block, 509 bytes and a CR LF stop one byte
    // short of the next block's end.
    const std::string x509(509, 'x'), x510(510, 'x'), x511(511, 'x');
    // In the case of 32767 bytes and a NUL, 511 and 32256 bytes make the longest text allowed,
    // while the line takes one byte more in the file. It must pass, because a NUL does not count.
    return {
        {"a realistic list", listing(3000, "\r\n")},
        {"a realistic list with a last line without CR", listing(400, "\r\n") + "LAST  line"},
        {"a list with LF line ends only", listing(300, "\n")},
        {"a list with CR line ends only", listing(300, "\r")},
        {"lines of odd lengths", odd},
        {"blank lines and LF CR inside lines",
         listing(50, "\r\n") + "\r\n\r\nA\n\rB\r\n\n\r\r\n" + listing(80, "\r\n\r\n")},
        {"a LF that starts a line", listing(60, "\r\n\n") + listing(60, "\r\n")},
        {"a NUL here and there", listing(100, std::string("\r\n\0", 3)) + listing(100, "\r\n")},
        {"1Ah in the third block", listing(40, "\r\n") + "AB\x1A" + listing(40, "\r\n")},
        {"1Ah at a block's start", x510 + "\r\n" + x510 + "\r\n\x1A" + listing(5, "\r\n")},
        {"a CR at a block's end, its LF in the next", x511 + "\r\n" + listing(30, "\r\n")},
        {"a CR at a block's end and no LF", x511 + "\rB\r\n" + listing(30, "\r\n")},
        {"a LF at a block's end, a CR in the next", x511 + "\n\rC\r\n" + listing(30, "\r\n")},
        {"a line ending at a block's end", x510 + "\r\n" + x509 + "\r\n" + listing(30, "\r\n")},
        {"a file ending at a block's end", x510 + "\r\n" + x510 + "\r\n"},
        {"a file ending with a CR at a block's end", x510 + "\r\n" + x511 + "\r"},
        {"1Ah at a block's end", x510 + "\r\n" + x511 + "\x1A" + listing(5, "\r\n")},
        {"a line of 32767 bytes", listing(20, "\r\n") + std::string(32767, 'L') + "\r\n" + listing(20, "\r\n")},
        {"a line of 32767 bytes and a NUL at a block's end",
         std::string(511, 'N') + '\0' + std::string(32767 - 511, 'N') + "\r\n" + listing(5, "\r\n")},
        {"a line of 32768 bytes", listing(20, "\r\n") + std::string(32768, 'M') + "\r\n" + listing(20, "\r\n")},
        {"one line", "ONE  line\r\n"},
        {"empty", ""},
    };
}

// The passes over many lines (the count, and the skip to a picked line)
// give what reading the lines one byte at a time gives, and read the same
// blocks: a read made to fail is met exactly when that reading meets it.
TEST_F(TextFiles, PassingOverLinesReadsAndFailsAsReadingByteByByteWould) {
    // Runs one count over SHAPES.TXT from a fresh open. The file is not closed in the body: the
    // ending steps do that, which leaves number 1 free for the next pass.
    const auto count_pass = [] {
        PassOutcome outcome;
        outcome.error = error_of([&] {
            open_file("SHAPES.TXT", 1, FileMode::input);
            outcome.count = skip_to_end(1);
        });
        // The bytewise outcome of a failed pass has a count of 0, so this one must have it too.
        if (!outcome.error.empty()) outcome.count = 0;
        return outcome;
    };
    for (const auto& [name, file] : files_of_every_shape()) {
        SCOPED_TRACE(name);
        write_file("SHAPES.TXT", file);
        const PassOutcome whole = bytewise_count(file, -1);
        // A file of 1024 bytes takes three reads, two blocks and the one that finds the end. This
        // gives 4, so the loops also try failures that no reading gets to, and those must change
        // nothing.
        const int reads = int(file.size() / 512) + 2;  // enough for every reading
        for (int failing = -1; failing <= reads; ++failing) {
            // The last argument is the number of reads that succeed first, which is the number of
            // the failing read counted from 0, as in BytewiseReading.
            if (failing >= 0) host_.fail(HostCall::read, int(std::errc::io_error), failing);
            EXPECT_EQ(count_pass(), bytewise_count(file, failing)) << "counting, read " << failing << " failing";
            // A failure that no read reached would still be armed and would strike the next pass.
            host_.clear();
        }
        // Picks: every line of the first blocks, then a stride, and the last;
        // each whole, then with the last read it needs failing, and the one
        // after it.
        std::vector<std::uint64_t> picks;
        // Runs up to k equal to the count, one past the last line, where the pick must fail with
        // "Input past end of file". After the first 40 it goes in steps of 97.
        for (std::uint64_t k = 0; k < whole.count + 1; k += k < 40 ? 1 : 97) picks.push_back(k);
        // The steps of 97 may miss the last line, so it is added by itself. In a short file it is
        // then picked twice, which does no harm.
        if (whole.count > 0) picks.push_back(whole.count - 1);
        for (const std::uint64_t k : picks) {
            for (int failing = -1; failing <= reads; ++failing) {
                // If a pick needs reads 0 to 2, failing any of those gives an error and is tried.
                // Read 3 is tried too, as the first that must not matter, because failing read 2
                // still gave an error. From read 4 on, both outcomes are without error and the
                // case is passed over.
                const PassOutcome expected = bytewise_pick(file, k, failing);
                // Only the reads around the last one the pick needs tell.
                if (failing >= 0 && expected.error.empty() && bytewise_pick(file, k, failing - 1).error.empty())
                    continue;
                if (failing >= 0) host_.fail(HostCall::read, int(std::errc::io_error), failing);
                PassOutcome got;
                got.error = error_of([&] {
                    open_file("SHAPES.TXT", 1, FileMode::input);
                    skip_lines(1, k);
                    got.line = read_line(1);
                });
                // A failed pick has no line in the bytewise outcome either.
                if (!got.error.empty()) got.line.clear();
                EXPECT_EQ(got, expected) << "picking line " << k << ", read " << failing << " failing";
                host_.clear();
            }
        }
    }
}

TEST_F(TextFiles, PassingOverLinesFailsAsReadingThemWould) {
    write_file("LINES.TXT", "A\r\nB\r\n");
    write_file("LONG.TXT", "A\r\n" + std::string(32768, 'M') + "\r\nC\r\n");
    // Builds the pass for a given number of lines. The inner function holds its own copy of the
    // number, since it is called after this one has returned.
    const auto skip = [](std::uint64_t lines) { return [lines](int number) { skip_lines(number, lines); }; };
    const auto count = [](int number) { skip_to_end(number); };
    const struct {
        const char* name;
        const char* file;  // opened as number 1, or nothing open
        FileMode mode;
        // Called with file number 1. On an output file the two passes fail differently, just as
        // the calls they replace do: skipping like read_line with "Input past end of file",
        // counting like at_end with "Bad file mode".
        std::function<void(int)> pass;
        const char* message;
    } cases[] = {
        {"skipping past the end", "LINES.TXT", FileMode::input, skip(3), "Input past end of file"},
        {"skipping every line", "LINES.TXT", FileMode::input, skip(2), ""},
        {"skipping an over-long line", "LONG.TXT", FileMode::input, skip(2), "Illegal function call"},
        {"counting an over-long line", "LONG.TXT", FileMode::input, count, "Illegal function call"},
        {"skipping in an output file", "OUT.TXT", FileMode::output, skip(1), "Input past end of file"},
        {"counting an output file", "OUT.TXT", FileMode::output, count, "Bad file mode"},
        {"skipping in a number not open", nullptr, FileMode::input, skip(1), "Bad file name or number"},
        {"counting a number not open", nullptr, FileMode::input, count, "Bad file name or number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of([&] {
                      // With no name nothing is opened, so the pass meets a number that is not in
                      // use.
                      if (c.file) open_file(c.file, 1, c.mode);
                      c.pass(1);
                  }),
                  c.message);
    }
}

// --- output -------------------------------------------------------------------

TEST_F(TextFiles, AnExistingFileIsCutAtItsFirstFlushNotAtTheOpen) {
    const std::string old = "OLD CONTENTS, LONGER THAN WHAT REPLACES THEM\r\n";
    write_file("OUT.TXT", old);
    run_to_ending([&] {
        open_file("OUT.TXT", 2, FileMode::output);
        print_to(2, "0123456789");
        // The ten bytes are still in the buffer, so a reader sees the old file whole.
        EXPECT_EQ(read_file("OUT.TXT"), old);
        close_file(2);
    });
    EXPECT_EQ(read_file("OUT.TXT"), "0123456789");

    // Opening for output and closing without a write still replaces the file, here with an empty
    // one.
    run_to_ending([] {
        open_file("OUT.TXT", 2, FileMode::output);
        close_file(2);
    });
    EXPECT_EQ(fs::file_size("OUT.TXT"), 0u);
}

// The names in the current folder, in byte order.
std::vector<std::string> folder_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    // The library promises no order for the entries of a folder, so the names are sorted to be
    // compared as a list.
    std::sort(names.begin(), names.end());
    return names;
}

// The new version a run writes beside the file it replaces: a file of the
// current folder without a name, found through the run's own handles.
fs::path new_version_in_folder() {
    // The slash at the end keeps out files of another folder whose name merely begins with this
    // one's.
    const std::string folder = fs::current_path().string() + "/";
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        // With an error code, a link that can't be read is passed over and does not throw.
        std::error_code error;
        const std::string file = fs::read_symlink(entry.path(), error).string();
        // On Linux the link of an open file without a name reads as a path followed by "
        // (deleted)". The path returned is the link in /proc and not what it reads as, because
        // opening the link is what reaches the file.
        if (!error && file.starts_with(folder) && file.ends_with(" (deleted)")) return entry.path();
    }
    return {};
}

// The bytes go to the new version in 512-byte blocks and the rest at the
// close; the file itself changes only at the close, in one step.
TEST_F(TextFiles, OutputReachesItsNewVersionIn512ByteBlocksAndTheFileAtTheEnd) {
    write_file("OUT.TXT", "OLD");
    std::string data;
    for (int i = 0; i < 600; ++i) data += char('A' + i % 26);
    run_to_ending([&] {
        open_file("OUT.TXT", 2, FileMode::output);
        const fs::path scratch = new_version_in_folder();
        // An ASSERT returns from this lambda only. The checks after run_to_ending still run and
        // would report the missing data as well.
        ASSERT_FALSE(scratch.empty());
        print_to(2, data.substr(0, 512));
        // A full buffer is not written at once: 512 bytes fill it, and the 513th, printed next, is
        // what sends them out.
        EXPECT_EQ(read_file(scratch), "");
        print_to(2, data.substr(512, 1));
        EXPECT_EQ(read_file(scratch), data.substr(0, 512));
        print_to(2, data.substr(513));
        // The last 87 bytes join the one already in the buffer. These 88 do not fill it, so the
        // new version stays at one block until the close.
        EXPECT_EQ(read_file(scratch), data.substr(0, 512));
        EXPECT_EQ(read_file("OUT.TXT"), "OLD");
        close_file(2);
        EXPECT_EQ(read_file("OUT.TXT"), data);
    });
    EXPECT_EQ(read_file("OUT.TXT"), data);
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"OUT.BAK", "OUT.TXT"}));
}

TEST_F(TextFiles, AMissingFileIsCreatedUnderItsNameInUpperCase) {
    run_to_ending([] {
        open_file("new.txt", 2, FileMode::output);
        print_to(2, "N\r\n");
    });
    // The body ends without closing the file, so the ending puts it in place. There is no NEW.BAK,
    // since no older file was replaced.
    EXPECT_EQ(folder_names(), std::vector<std::string>{"NEW.TXT"});
    EXPECT_EQ(read_file("NEW.TXT"), "N\r\n");
}

// Print statements write their items as runs: a run is its bytes in turn,
// flushes and a full disk met at the same byte.
TEST_F(TextFiles, WritingARunIsWritingItsBytesOneByOne) {
    const std::vector<std::string> runs = {
        "AB",
        std::string(300, 'p'),
        "\t\a\r",
        "x\ry\rzz",
        std::string(700, 'q') + "\r\n" + std::string(40, 'r'),
        "",
        std::string(511, 's'),
        "\r",
        std::string(1500, 't'),
        "\nD",
    };
    const auto write = [&](bool as_runs) {
        return error_of([&] {
            open_file("OUT.TXT", 2, FileMode::output);
            for (const std::string& run : runs) {
                if (as_runs) write_file_bytes(2, run);
                else print_to(2, run);
            }
            close_file(2);
        });
    };
    for (const int full_at : {-1, 0, 2, 5}) {
        SCOPED_TRACE("the disk full at write " + std::to_string(full_at));
        if (full_at >= 0) host_.fail(HostCall::write, ENOSPC, full_at);
        const std::string bytewise_error = write(false);
        const std::string written = read_file("OUT.TXT");
        host_.clear();
        if (full_at >= 0) host_.fail(HostCall::write, ENOSPC, full_at);
        EXPECT_EQ(write(true), bytewise_error);
        host_.clear();
        EXPECT_EQ(read_file("OUT.TXT"), written);
    }
}

// --- names ---------------------------------------------------------------------

TEST_F(TextFiles, NamesAreFoundWhateverTheirCaseExactMatchFirst) {
    fs::create_directory("Sub");
    write_file("Sub/Data.Txt", "D\r\n");
    write_file("a.txt", "lower\r\n");
    write_file("A.TXT", "upper\r\n");
    std::vector<std::string> lines;
    const Ended ended = run_to_ending([&] {
        // Both parts differ in case from what is on disk, so the folder is looked up without
        // regard to case just as the file is.
        open_file("SUB\\DATA.TXT", 1, FileMode::input);
        lines.push_back(read_line(1));
        // Two files here differ only in case. Reading "lower" for this name and "upper" for the
        // next shows that an exact match wins over the other one.
        open_file("a.txt", 2, FileMode::input);
        lines.push_back(read_line(2));
        // Drive C: is accepted as the host's own files, and the "." and ".." parts are worked out
        // on the way to A.TXT in the current folder.
        open_file("c:.\\sub\\..\\A.TXT", 3, FileMode::input);
        lines.push_back(read_line(3));
        // A full host path works too. The part that exists is matched to "Sub" as it is written on
        // disk, and the part that does not is created in upper case.
        open_file((fs::current_path() / "sub" / "new.dat").string(), 4, FileMode::output);
    });
    EXPECT_EQ(ended.output, "");
    EXPECT_EQ(lines, (std::vector<std::string>{"D", "lower", "upper"}));
    EXPECT_TRUE(fs::exists("Sub/NEW.DAT"));
}

struct OpenFailure {
    std::string name;
    FileMode mode;
    const char* message;
};

TEST_F(TextFiles, OpenFailuresOnNamesAndPaths) {
    fs::create_directory("folder");
    write_file("file.txt", "F");
    // One byte more than the host allows for one part of a path. The long path below is instead
    // made of many parts, so that its whole length is what goes over.
    const std::string long_component(platform::host_component_limit() + 1, 'n');
    std::string long_path;
    while (long_path.size() <= platform::host_path_limit()) long_path += "\\" + std::string(200, 'p');
    // The names show which check comes to bear: a character or wildcard DOS does not allow in a
    // name, a drive other than C:, a missing file, a missing folder on the way, or a folder where
    // a file is asked for. A file used as a folder counts as a missing path.
    const OpenFailure cases[] = {
        {"", FileMode::input, "Bad file name or number"},
        {"A+B", FileMode::input, "Bad file name"},
        {"A,B", FileMode::output, "Bad file name"},
        {"A[1]", FileMode::input, "Bad file name"},
        {"A\"B", FileMode::input, "Bad file name"},
        {"A\x01", FileMode::output, "Bad file name"},
        {"*.DAT", FileMode::input, "Bad file name"},
        {"FILE?.TXT", FileMode::output, "Bad file name"},
        {"\\..", FileMode::input, "Bad file name"},
        {"1:X", FileMode::input, "Bad file name"},
        {long_component, FileMode::output, "Bad file name"},
        {long_path, FileMode::input, "Bad file name"},
        {"D:X.TXT", FileMode::input, "Device unavailable"},
        {"d:\\X.TXT", FileMode::output, "Device unavailable"},
        {"MISSING.DAT", FileMode::input, "File not found"},
        {"NODIR\\X.DAT", FileMode::input, "Path not found"},
        {"NODIR\\X.DAT", FileMode::output, "Path not found"},
        {"FILE.TXT\\X.DAT", FileMode::output, "Path not found"},
        {"FOLDER", FileMode::input, "Path/File access error"},
        {"folder", FileMode::output, "Path/File access error"},
    };
    for (const OpenFailure& c : cases) {
        // The over-long names are cut to 40 bytes to keep the trace readable.
        SCOPED_TRACE(c.name.substr(0, 40));
        EXPECT_EQ(error_of([&] { open_file(c.name, 1, c.mode); }), c.message);
    }
}

// Only a file that is not there is passed over; whatever else keeps a file
// from being read fails as open_file does.
TEST_F(TextFiles, OpeningAFileIfPresentPassesOverOnlyAMissingOne) {
    write_file("HERE.DAT", "A\r\n");
    fs::create_directory("folder");
    EXPECT_FALSE(open_file_if_present("MISSING.DAT", 1));
    EXPECT_TRUE(open_file_if_present("here.dat", 1));  // number 1 was left free
    EXPECT_EQ(read_line(1), "A");
    EXPECT_EQ(error_of([] { open_file_if_present("HERE.DAT", 1); }), "File already open");
    EXPECT_EQ(error_of([] { open_file_if_present("FOLDER", 2); }), "Path/File access error");
    EXPECT_EQ(error_of([] { open_file_if_present("NODIR\\X.DAT", 2); }), "Path not found");
}

TEST_F(TextFiles, FileNumbersAndTheSameFileOpenTwice) {
    write_file("A.TXT", "A\r\n");
    write_file("B.TXT", "B\r\n");
    EXPECT_EQ(error_of([] { open_file("A.TXT", 0, FileMode::input); }), "Bad file name or number");
    EXPECT_EQ(error_of([] { open_file("A.TXT", 256, FileMode::input); }), "Bad file name or number");
    EXPECT_EQ(error_of([] {
                  open_file("A.TXT", 1, FileMode::input);
                  open_file("B.TXT", 1, FileMode::input);
              }),
              "File already open");
    // The same file for input twice is allowed; for output while open it
    // is not, however the name is written.
    EXPECT_EQ(error_of([] {
                  open_file("A.TXT", 1, FileMode::input);
                  open_file("a.txt", 2, FileMode::input);
                  // There is no folder SUB here. The ".." takes the part before it away without
                  // that folder having to exist, so this is A.TXT once more.
                  open_file("SUB\\..\\a.txt", 3, FileMode::output);
              }),
              "File already open");
    EXPECT_EQ(error_of([] {
                  open_file("B.TXT", 1, FileMode::output);
                  open_file((fs::current_path() / "b.txt").string(), 2, FileMode::output);
              }),
              "File already open");
    // A closed number is free again.
    write_file("B.TXT", "B\r\n");
    EXPECT_EQ(error_of([] {
                  open_file("A.TXT", 1, FileMode::input);
                  close_file(1);
                  open_file("B.TXT", 1, FileMode::input);
                  EXPECT_EQ(read_line(1), "B");
              }),
              "");
}

TEST_F(TextFiles, OperationsOnTheWrongModeOrNumber) {
    write_file("IN.TXT", "I\r\n");
    // Before each body, number 1 is opened for input and number 2 for output, and 3 is left
    // unused. The bodies rely on these numbers.
    struct {
        const char* name;
        std::function<void()> body;
        const char* message;
    } const cases[] = {
        {"read_line of an output file", [] { read_line(2); }, "Input past end of file"},
        {"at_end of an output file", [] { at_end(2); }, "Bad file mode"},
        {"write to an input file", [] { write_file_bytes(1, "x"); }, "Bad file mode"},
        {"print to an input file", [] { check_output_file(1); }, "Bad file mode"},
        {"read_line of a number not open", [] { read_line(3); }, "Bad file name or number"},
        {"at_end of a number not open", [] { at_end(3); }, "Bad file name or number"},
        {"write to a number not open", [] { write_file_bytes(3, "x"); }, "Bad file name or number"},
        {"print to number 0", [] { check_output_file(0); }, "Bad file name or number"},
        {"read_line of number 256", [] { read_line(256); }, "Bad file name or number"},
        {"close of numbers not open",
         [] {
             // Closing a number that is not open, or one outside the range of file numbers, does
             // nothing and is no error.
             close_file(3);
             close_file(0);
             close_file(300);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of([&] {
                      open_file("IN.TXT", 1, FileMode::input);
                      open_file("OUT.TXT", 2, FileMode::output);
                      c.body();
                  }),
                  c.message);
    }
}

// --- deleting -----------------------------------------------------------------

// DOS matches the padded name, so what follows a "*" in a part does not
// count; a host name that is no DOS name is never matched, so never deleted.
TEST_F(TextFiles, DeleteMatchesNamesAsDosDoesInEitherCase) {
    for (const char* name :
         {"A.TMP", "b.tmp", "C.Tmp", "keep.dat", "TEMP.DAT", "AXYZ.OLD", "x.y.tmp", "longername.tmp"})
        write_file(name, "x");
    // Matches the pattern *.TMP but is a folder, so it must stay.
    fs::create_directory("d.tmp");
    EXPECT_EQ(error_of([] {
                  // Takes A.TMP, b.tmp and C.Tmp. The name x.y.tmp has two dots and longername has
                  // ten letters where DOS allows eight, so neither is a DOS name.
                  delete_files("*.TMP");
                  delete_files("temp.dat");
                  // The star fills the rest of the name part, so the B after it is not looked at
                  // and AXYZ.OLD is deleted.
                  delete_files("A*B.OLD");
              }),
              "");
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"d.tmp", "keep.dat", "longername.tmp", "x.y.tmp"}));
}

// A link counts as what it leads to: a link to a file is deleted (the file
// it leads to stays), a link to a folder or to nothing is no file.
TEST_F(TextFiles, DeleteTakesALinkForWhatItLeadsTo) {
    write_file("target.dat", "kept");
    fs::create_directory("folder");
    fs::create_symlink("target.dat", "FILE.LNK");
    fs::create_symlink("folder", "FOLDER.LNK");
    fs::create_symlink("nowhere", "BROKEN.LNK");
    EXPECT_EQ(error_of([] { delete_files("*.LNK"); }), "");
    // Asks about the link itself. fs::exists would follow it, and would call BROKEN.LNK missing
    // though the link is still there.
    EXPECT_FALSE(fs::is_symlink("FILE.LNK"));
    EXPECT_EQ(read_file("target.dat"), "kept");
    EXPECT_TRUE(fs::is_symlink("FOLDER.LNK"));
    EXPECT_TRUE(fs::is_symlink("BROKEN.LNK"));
}

TEST_F(TextFiles, DeleteFailures) {
    write_file("keep.dat", "x");
    fs::create_directory("folder");
    EXPECT_EQ(error_of([] { delete_files("NONE.*"); }), "File not found");
    EXPECT_EQ(error_of([] { delete_files("FOLDER"); }), "File not found");
    // A missing folder gives "File not found" here, where opening a file in it gives "Path not
    // found".
    EXPECT_EQ(error_of([] { delete_files("NODIR\\*.*"); }), "File not found");
    // Wildcards are allowed in the last part only, so a star for the folder is a bad name and not
    // a search through the folders.
    EXPECT_EQ(error_of([] { delete_files("*\\KEEP.DAT"); }), "Bad file name");
    EXPECT_EQ(error_of([] { delete_files("A|B"); }), "Bad file name");
    EXPECT_EQ(error_of([] { delete_files("E:KEEP.DAT"); }), "Device unavailable");

    // Matches deleted before the open one stay deleted.
    for (const char* name : {"A.TMP", "B.TMP", "C.TMP"}) write_file(name, "x");
    // The pattern matches three files and they are taken from A on: A.TMP is deleted, B.TMP is
    // open as number 1 and ends the run, and C.TMP is not reached.
    EXPECT_EQ(error_of([] {
                  open_file("b.tmp", 1, FileMode::input);
                  delete_files("?.TMP");
              }),
              "File already open");
    EXPECT_FALSE(fs::exists("A.TMP"));
    EXPECT_TRUE(fs::exists("B.TMP"));
    EXPECT_TRUE(fs::exists("C.TMP"));
}

TEST_F(TextFiles, ANameWithoutWildcardsDeletesTheOneFileItNames) {
    write_file("temp.dat", "lower");
    write_file("TEMP.DAT", "upper");
    // Both files would do if case were ignored throughout; the exact match is the one deleted, and
    // the other stays.
    EXPECT_EQ(error_of([] { delete_files("temp.dat"); }), "");
    EXPECT_FALSE(fs::exists("temp.dat"));
    EXPECT_EQ(read_file("TEMP.DAT"), "upper");
}

// A file that nobody may write is read-only to DOS, for every user: root,
// whom the host would let write it, included.
TEST_F(TextFiles, AReadOnlyFileIsNeitherWrittenNorDeleted) {
    write_file("KLORDECK.DAT", "OLD\r\n");
    write_file("TEMP.DAT", "listing");
    for (const char* name : {"KLORDECK.DAT", "TEMP.DAT"})
        fs::permissions(name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    // The refusal comes at the open, before the program has printed anything that could be lost.
    EXPECT_EQ(error_of([] { open_file("KLORDECK.DAT", 2, FileMode::output); }), "Path/File access error");
    EXPECT_EQ(read_file("KLORDECK.DAT"), "OLD\r\n");
    EXPECT_EQ(error_of([] { delete_files("TEMP.DAT"); }), "Path/File access error");
    EXPECT_TRUE(fs::exists("TEMP.DAT"));
    EXPECT_EQ(error_of([] {
                  open_file("KLORDECK.DAT", 1, FileMode::input);
                  EXPECT_EQ(read_line(1), "OLD");
              }),
              "");
}

// --- endings ------------------------------------------------------------------

struct EndingCase {
    const char* name;
    // Runs when the file is open as number 2 and already has the new text printed to it. If it
    // returns, the body ends normally and the files are closed by the ending steps.
    std::function<void()> ending;
    int status;
};

// Exit status 0: what was written is in place, and the file it replaced is
// kept as NAME.BAK. Any other status: the old file byte for byte, or none
// when there was none, and no scratch file left behind.
TEST_F(TextFiles, OnlyTheNormalEndPutsWhatWasWrittenInPlace) {
    // The last two cases end nothing themselves. They arm a failure and return, and it strikes
    // while the normal end writes the file out or puts it in place, so the status is that of the
    // error.
    const EndingCase cases[] = {
        {"normal end", [] { end_program(); }, 0},
        {"error end", [] { read_line(2); }, kInputPastEndOfFile},
        {"break ending", [] { break_ending(); }, 130},
        {"signal ending", [] { signal_ending(SIGTERM); }, 128 + SIGTERM},
        {"disk full at the end", [this] { host_.fail(HostCall::write, ENOSPC); }, kDiskFull},
        {"failing to put it in place", [this] { host_.fail(HostCall::keep, int(std::errc::io_error)); },
         kDeviceIOError},
    };
    const std::string old = "OLD  hand-typed\r\n";
    for (const EndingCase& c : cases) {
        for (const bool had_old_file : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (had_old_file ? ", old file" : ", no old file"));
            // Clears away what the case before left, its backup included, so that folder_names
            // tells of this run alone.
            for (const std::string& name : folder_names()) fs::remove(name);
            if (had_old_file) write_file("KLORDECK.DAT", old);
            const Ended ended = run_to_ending([&] {
                open_file("KLORDECK.DAT", 2, FileMode::output);
                print_to(2, "NEW\r\n");
                c.ending();
            });
            host_.clear();
            EXPECT_EQ(ended.status, c.status) << ended.output;
            // Stays empty for a failed ending without an old file: then the folder must hold
            // nothing at all.
            std::vector<std::string> expected;
            if (c.status == 0) {
                EXPECT_EQ(read_file("KLORDECK.DAT"), "NEW\r\n");
                if (had_old_file) {
                    EXPECT_EQ(read_file("KLORDECK.BAK"), old);
                }
                expected = had_old_file ? std::vector<std::string>{"KLORDECK.BAK", "KLORDECK.DAT"}
                                        : std::vector<std::string>{"KLORDECK.DAT"};
            } else if (had_old_file) {
                EXPECT_EQ(read_file("KLORDECK.DAT"), old);
                expected = {"KLORDECK.DAT"};
            }
            EXPECT_EQ(folder_names(), expected);
        }
    }
}

TEST_F(TextFiles, TheBackupIsOneGenerationAndABackupIsNotBackedUp) {
    write_file("KLORDECK.DAT", "FIRST\r\n");
    // After the first turn the backup holds FIRST and the list SECOND. After the second the backup
    // holds SECOND, and FIRST is gone.
    for (const char* list : {"SECOND\r\n", "THIRD\r\n"}) {
        run_to_ending([&] {
            open_file("KLORDECK.DAT", 2, FileMode::output);
            print_to(2, list);
        });
    }
    EXPECT_EQ(read_file("KLORDECK.DAT"), "THIRD\r\n");
    EXPECT_EQ(read_file("KLORDECK.BAK"), "SECOND\r\n");
    // Here the backup is itself the file written. It is replaced like another file, but no further
    // copy of it is made.
    run_to_ending([] {
        open_file("KLORDECK.BAK", 2, FileMode::output);
        print_to(2, "B");
    });
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"KLORDECK.BAK", "KLORDECK.DAT"}));
}

// The list and its backup take their places together: a backup that cannot
// be replaced (a folder of that name) keeps the list from being replaced.
TEST_F(TextFiles, ABackupThatCannotBeReplacedKeepsTheOldFileToo) {
    write_file("KLORDECK.DAT", "OLD\r\n");
    fs::create_directory("KLORDECK.BAK");
    // With a file inside, the folder can't be replaced by a rename, so the backup can't take its
    // place.
    write_file("KLORDECK.BAK/inside", "kept");
    const Ended ended = run_to_ending([] {
        open_file("KLORDECK.DAT", 2, FileMode::output);
        print_to(2, "NEW\r\n");
        close_file(2);
    });
    EXPECT_EQ(error_of(ended), "Path/File access error");
    EXPECT_EQ(read_file("KLORDECK.DAT"), "OLD\r\n");
    EXPECT_EQ(read_file("KLORDECK.BAK/inside"), "kept");
    // No new version is left behind under a name of its own after the failure.
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"KLORDECK.BAK", "KLORDECK.DAT"}));
}

// The new list keeps what callers rely on: the old file's permission bits,
// and a symbolic link, whose target gets the new list.
TEST_F(TextFiles, TheReplacedFileKeepsItsPermissionsAndItsLink) {
    fs::create_directory("lists");
    write_file("lists/real.dat", "OLD\r\n");
    fs::permissions("lists/real.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("lists/real.dat", "KLORDECK.DAT");
    run_to_ending([] {
        open_file("KLORDECK.DAT", 2, FileMode::output);
        print_to(2, "NEW\r\n");
    });
    EXPECT_TRUE(fs::is_symlink("KLORDECK.DAT"));
    EXPECT_EQ(read_file("lists/real.dat"), "NEW\r\n");
    EXPECT_EQ(fs::status("lists/real.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The backup stands beside the link, under the name the program used, and not beside the file
    // the link leads to.
    EXPECT_EQ(read_file("KLORDECK.BAK"), "OLD\r\n");
    // The one entry is real.dat, so neither a backup nor a new version was left in the target's
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator("lists"), fs::directory_iterator()), 1);
}

// A new version has no name until it takes its place, so a run looks for
// no left-overs: every other file of the folder stays, whatever its name.
TEST_F(TextFiles, ReplacingAFileLeavesEveryOtherFileAlone) {
    const std::vector<std::string> others = {"KLORDECK.DAT.unfinished-1", "notes.txt.unfinished-20240101",
                                             "thesis.unfinished-2"};
    write_file("KLORDECK.DAT", "OLD\r\n");
    for (const std::string& name : others) write_file(name, "the user's");
    run_to_ending([] {
        open_file("KLORDECK.DAT", 2, FileMode::output);
        print_to(2, "NEW\r\n");
    });
    std::vector<std::string> expected = {"KLORDECK.BAK", "KLORDECK.DAT"};
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(folder_names(), expected);
    for (const std::string& name : others) EXPECT_EQ(read_file(name), "the user's") << name;
}

// A file read twice in one run is the same file both times, even when a
// new version has taken its name in between.
TEST_F(TextFiles, AFileReadAgainIsTheFileFirstRead) {
    write_file("LIST.DAT", "ONE\r\nTWO\r\nTHREE\r\n");
    std::vector<std::string> lines;
    run_to_ending([&] {
        open_file("LIST.DAT", 1, FileMode::input);
        lines.push_back(read_line(1));
        close_file(1);
        write_file("NEWER.DAT", "SHORT\r\n");
        // Gives the name to another file, which a plain look-up at the second open would find.
        fs::rename("NEWER.DAT", "LIST.DAT");
        open_file("LIST.DAT", 1, FileMode::input);
        while (!at_end(1)) lines.push_back(read_line(1));
    });
    // The first "ONE" is from the first open. The second open starts again at the top, and gives
    // the three lines of the old file and not "SHORT".
    EXPECT_EQ(lines, (std::vector<std::string>{"ONE", "ONE", "TWO", "THREE"}));
}

TEST_F(TextFiles, ATerminatingSignalEndsTheRunAtTheNextFileOperation) {
    platform::install_signal_handlers(signal_ending);
    write_file("KLORDECK.DAT", "OLD\r\n");
    int printed = 0;
    const Ended ended = run_to_ending([&] {
        open_file("KLORDECK.DAT", 2, FileMode::output);
        print_to(2, "before\r\n");
        // raise returns once the handler has run, and the body goes on. The run must end at the
        // next call that works on the file.
        std::raise(SIGTERM);
        // The first write ends the run before ++printed, so printed stays 0. The limit of 1000
        // lets the loop finish if the signal goes unnoticed, and printed then shows it.
        for (; printed < 1000; ++printed) write_file_bytes(2, "x");
    });
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(ended.status, 128 + SIGTERM);
    EXPECT_EQ(read_file("KLORDECK.DAT"), "OLD\r\n");
}

TEST_F(TextFiles, AFileThatCannotBeWrittenOutAtTheEndDoesNotStopTheOthers) {
    host_.fail(HostCall::write, int(std::errc::no_space_on_device));
    const Ended ended = run_to_ending([] {
        open_file("ONE.TXT", 1, FileMode::output);
        print_to(1, "lost");
        open_file("TWO.TXT", 2, FileMode::output);
        print_to(2, "lost too");
    });
    EXPECT_EQ(error_of(ended), "Disk full");
    // Neither file was there before, and an ending with an error puts neither in place, so the
    // folder is empty.
    EXPECT_EQ(folder_names(), std::vector<std::string>{});
    // Both numbers are free again.
    EXPECT_EQ(error_of([] {
                  open_file("ONE.TXT", 1, FileMode::output);
                  open_file("TWO.TXT", 2, FileMode::output);
              }),
              "");
}

// --- host failures the host cannot make on demand -------------------------------

struct HostFailureCase {
    const char* name;
    HostCall call;
    std::errc error;
    std::function<void()> body;
    const char* message;
    int skip = 0;  // calls of the kind that succeed first
};

void open_in() { open_file("IN.TXT", 1, FileMode::input); }
void open_out() { open_file("OUT.TXT", 2, FileMode::output); }
// NEW.TXT must not exist when this runs: then the open goes on to the host's create call, which
// open_out on an existing file does not need.
void open_new() { open_file("NEW.TXT", 2, FileMode::output); }
void read_in() {
    open_in();
    read_line(1);
}
// One byte more than the buffer holds, so the write to the host happens during the print. In
// close_out the single byte waits in the buffer and is written by the close.
void flush_full_buffer() {
    open_out();
    print_to(2, std::string(513, 'f'));
}
void close_out() {
    open_out();
    print_to(2, "x");
    close_file(2);
}

TEST_F(TextFiles, HostFailuresGiveTheirRunTimeErrors) {
    // The message depends on the host call as well as on the error: no space left is "Too many
    // files" when a file is created and "Disk full" when one is written or closed.
    const HostFailureCase cases[] = {
        {"I/O error on a read", HostCall::read, std::errc::io_error, read_in, "Device I/O error"},
        {"read-only file system", HostCall::open, std::errc::read_only_file_system, open_out, "Permission denied"},
        {"sharing violation, input", HostCall::open, std::errc::text_file_busy, open_in, "Permission denied"},
        {"sharing violation, output", HostCall::open, std::errc::text_file_busy, open_out, "Permission denied"},
        {"too many open files, input", HostCall::open, std::errc::too_many_files_open, open_in, "Too many files"},
        {"too many open files, output", HostCall::open, std::errc::too_many_files_open, open_out, "Too many files"},
        {"no device", HostCall::open, std::errc::no_such_device_or_address, open_in, "Device unavailable"},
        {"unknown host error", HostCall::open, std::errc::protocol_error, open_in, "Device I/O error"},
        {"no room for a new entry", HostCall::create, std::errc::no_space_on_device, open_new, "Too many files"},
        {"create refused", HostCall::create, std::errc::permission_denied, open_new, "Path/File access error"},
        {"create in a missing folder", HostCall::create, std::errc::no_such_file_or_directory, open_new,
         "File not found"},
        {"disk full at a full buffer", HostCall::write, std::errc::no_space_on_device, flush_full_buffer, "Disk full"},
        {"disk full at the close", HostCall::write, std::errc::no_space_on_device, close_out, "Disk full"},
        {"file-size limit", HostCall::write, std::errc::file_too_large, close_out, "Disk full"},
        {"I/O error at the cut", HostCall::truncate, std::errc::io_error, close_out, "Device I/O error"},
        {"I/O error at the close", HostCall::close, std::errc::io_error, close_out, "Device I/O error"},
        {"disk full reported by the close", HostCall::close, std::errc::no_space_on_device, close_out, "Disk full"},
        {"delete refused", HostCall::remove, std::errc::operation_not_permitted, [] { delete_files("IN.TXT"); },
         "Path/File access error"},
        {"delete failing otherwise", HostCall::remove, std::errc::no_such_file_or_directory,
         [] { delete_files("IN.TXT"); }, "File not found"},
        {"I/O error finding files", HostCall::list, std::errc::io_error, [] { delete_files("*.TXT"); },
         "Device I/O error"},
        {"no current directory", HostCall::current_directory, std::errc::no_such_file_or_directory, open_in,
         "Device unavailable"},
    };
    for (const HostFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A body may delete IN.TXT, replace OUT.TXT or create NEW.TXT, so the three are put back
        // to their first state for each case.
        write_file("IN.TXT", "I\r\n");
        write_file("OUT.TXT", "O");
        fs::remove("NEW.TXT");
        host_.fail(c.call, int(c.error), c.skip);
        EXPECT_EQ(error_of(c.body), c.message);
        host_.clear();
    }
}

// The host is read ahead, but a failing read still comes at the block where
// the program would have read it: 51 lines of ten bytes lie wholly in the
// first block; the 52nd needs the second.
TEST_F(TextFiles, AFailingReadComesAtTheBlockThatNeedsIt) {
    std::string bytes;
    for (int i = 0; i < 150; ++i) bytes += "ABCDEFGH\r\n";
    const struct {
        const char* name;
        std::function<void()> body;
        const char* message;
    } cases[] = {
        {"reading the lines of the first block",
         [] {
             for (int i = 0; i < 51; ++i) read_line(1);
         },
         ""},
        {"reading one line more",
         [] {
             for (int i = 0; i < 52; ++i) read_line(1);
         },
         "Device I/O error"},
        {"skipping the lines of the first block", [] { skip_lines(1, 51); }, ""},
        {"skipping one line more", [] { skip_lines(1, 52); }, "Device I/O error"},
        {"counting the lines", [] { skip_to_end(1); }, "Device I/O error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("IN.TXT", bytes);
        host_.fail(HostCall::read, int(std::errc::io_error), 1);
        EXPECT_EQ(error_of([&] {
                      open_in();
                      c.body();
                  }),
                  c.message);
        host_.clear();
    }
}

TEST_F(TextFiles, BeforeDos3ThereAreNoSharingErrorsAndEveryRefusedCreateIsTooManyFiles) {
    // Makes the program see DOS 2.10 until the end of this test. The same two host failures give
    // "Permission denied" and "Path/File access error" in the table of host failures above.
    testing_support::FakeDos dos({2, 10}, "");
    host_.fail(HostCall::open, int(std::errc::text_file_busy));
    EXPECT_EQ(error_of(open_out), "Path/File access error");
    host_.fail(HostCall::create, int(std::errc::permission_denied));
    EXPECT_EQ(error_of(open_new), "Too many files");
}

// A failing flush during a print statement, a short write or a failing
// close: the old file stays as it was, and the file number is free again.
TEST_F(TextFiles, WhatAFailureLeavesOfTheFile) {
    const struct {
        HostCall call;
        std::errc error;
        // A plain function pointer is enough, as these bodies take nothing from the test around
        // them.
        void (*body)();
        const char* message;
    } cases[] = {
        {HostCall::write, std::errc::io_error, flush_full_buffer, "Device I/O error"},
        {HostCall::write, std::errc::no_space_on_device, flush_full_buffer, "Disk full"},
        {HostCall::close, std::errc::io_error, close_out, "Device I/O error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The last check of each case opens OUT.TXT for output and ends normally, which replaces
        // it, so the next case has to start from an empty folder.
        for (const std::string& name : folder_names()) fs::remove(name);
        write_file("OUT.TXT", "OLD");
        host_.fail(c.call, int(c.error));
        EXPECT_EQ(error_of(c.body), c.message);
        // OUT.TXT alone: the failed run left neither a backup nor a new version.
        EXPECT_EQ(folder_names(), std::vector<std::string>{"OUT.TXT"});
        EXPECT_EQ(read_file("OUT.TXT"), "OLD");
        EXPECT_EQ(error_of(open_out), "");
    }
}

}  // namespace
}  // namespace klordeck
