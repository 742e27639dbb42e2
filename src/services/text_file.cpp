#include "services/text_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <new>
#include <string_view>

#include "core/call_site.h"
#include "core/ending.h"
#include "platform/dir_listing.h"
#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/signals.h"
#include "services/full_path.h"
#include "services/stop_bytes.h"

namespace klordeck {

namespace {

constexpr int kFirstFileNumber = 1;
constexpr int kLastFileNumber = 255;
constexpr uint16_t kBufferBytes = kBlockBytes;

struct OpenFile {
    uint8_t number = 0;
    FileMode mode = FileMode::input;
    platform::FileHandle handle = -1;
    Text path;
    std::array<unsigned char, kBufferBytes> buffer{};
    uint16_t count = 0;     // input: valid bytes in the buffer
    uint16_t position = 0;  // input: next byte to hand out; output: bytes waiting
    bool more_data = false;
    bool truncate_pending = false;
};

// Ordered by file number, so that every file is closed in the same order.
std::map<int, OpenFile> open_files;

// --- error numbers of the host's answers ----------------------------------

bool extended_errors_available() { return platform::dos_version().major >= 3; }

bool sharing_or_lock_violation(const platform::DosOutcome& outcome) {
    return extended_errors_available() &&
           (outcome.extended == platform::kDosSharingViolation || outcome.extended == platform::kDosLockViolation);
}

// The critical-error handler's table, by the column for disks.
ErrorNumber critical_error_number(int code) {
    switch (code) {
        case platform::kCriticalWriteProtected: return kPermissionDenied;
        case platform::kCriticalUnknownUnit: return kDeviceUnavailable;
        case platform::kCriticalNotReady: return kDiskNotReady;
        case platform::kCriticalMediaUnknown: return kDiskMediaError;
        case 0x09: return kOutOfPaper;
        case 0x0A: return kDeviceFault;
        default: return kDeviceIOError;
    }
}

// A failure reported through the critical-error interrupt goes by that
// table whatever the operation.
void raise_if_critical(const platform::DosOutcome& outcome) {
    if (outcome.critical < 0) return;
    raise_error(sharing_or_lock_violation(outcome) ? kPermissionDenied : critical_error_number(outcome.critical));
}

// Out of handles, or no room in the directory for another file: "Too many
// files", whatever the operation that met it.
void raise_if_too_many_files(const platform::DosOutcome& outcome) {
    if (outcome.error == platform::kDosTooManyOpenFiles || outcome.extended == platform::kDosCannotMakeEntry)
        raise_error(kTooManyFiles);
}

// A failing read, flush, close or putting in place.
[[noreturn]] void raise_transfer_failure(const platform::DosOutcome& outcome) {
    if (outcome.disk_full) raise_error(kDiskFull);
    raise_if_critical(outcome);
    raise_if_too_many_files(outcome);
    raise_error(sharing_or_lock_violation(outcome) ? kPermissionDenied : kPathFileAccessError);
}

// A failing open, by the error numbers of the open's first attempt; `other`
// is the number for a DOS error that has none of its own.
[[noreturn]] void raise_open_failure(const platform::DosOutcome& outcome, ErrorNumber other) {
    raise_if_critical(outcome);
    raise_if_too_many_files(outcome);
    if (outcome.error == platform::kDosPathNotFound) raise_error(kPathNotFound);
    if (outcome.error == platform::kDosAccessDenied)
        raise_error(sharing_or_lock_violation(outcome) ? kPermissionDenied : kPathFileAccessError);
    raise_error(other);
}

// --- the open-file table ----------------------------------------------------

bool valid_number(int file_number) { return file_number >= kFirstFileNumber && file_number <= kLastFileNumber; }

OpenFile* find_open(int file_number) {
    const auto it = open_files.find(file_number);
    return it == open_files.end() ? nullptr : &it->second;
}

OpenFile& open_entry(int file_number) {
    OpenFile* file = valid_number(file_number) ? find_open(file_number) : nullptr;
    if (!file) raise_error(kBadFileNameOrNumber);
    return *file;
}

bool path_open(const Text& dos_path) {
    for (const auto& [number, file] : open_files)
        if (file.path == dos_path) return true;
    return false;
}

// Closes the handle and drops the record, before the error that follows.
void drop(OpenFile& file) {
    const int number = file.number;
    platform::close_handle(file.handle);
    open_files.erase(number);
}

// --- input --------------------------------------------------------------------

// Reads the next block from the file once every byte of the buffer has been
// handed out; false at the end of the file. Kept out of line, so that the
// test for a byte in the buffer, made at every step of a line, stays small.
[[gnu::noinline]] bool read_next_block(OpenFile& file) {
    if (!file.more_data) return false;
    const platform::TransferResult read = platform::read_file(file.handle, file.buffer.data(), kBufferBytes);
    if (!read.outcome.ok()) raise_transfer_failure(read.outcome);  // the file stays open
    if (read.count == 0) {
        file.more_data = false;
        return false;
    }
    file.count = static_cast<uint16_t>(read.count);
    file.position = 0;
    return true;
}

// True when a byte is there at the buffer's position.
bool byte_ready(OpenFile& file) {
    if (file.position < file.count && file.more_data) return true;
    return read_next_block(file);
}

// The end test, which consumes nothing: no byte is left, or the next is a
// 1Ah, which stays unread, since nothing after it is ever read.
bool no_line_left(OpenFile& file) {
    if (!byte_ready(file)) return true;
    if (file.buffer[file.position] != kEndOfFileByte) return false;
    file.more_data = false;
    return true;
}

// One LF right after the CR that ended a line belongs to the line end.
void pass_line_feed(OpenFile& file) {
    if (!no_line_left(file) && file.buffer[file.position] == kLF) ++file.position;
}

std::string_view bytes_between(const OpenFile& file, std::size_t start, std::size_t stop) {
    return {reinterpret_cast<const char*>(file.buffer.data()) + start, stop - start};
}

// The rest of a line that no_line_left has found. Only a CR ends it, unless
// the line's byte right before that CR is a LF; one LF after the ending CR
// is skipped; NUL is dropped; 1Ah and the end of the file end the line.
// Everything between those stop bytes, LF included, is taken as one run.
template <typename Line>
void scan_line(OpenFile& file, Line& line) {
    bool after_line_feed = false;
    while (byte_ready(file)) {
        const std::size_t start = file.position;
        const std::size_t stop = next_stop_byte(file.buffer.data(), start, file.count);
        file.position = static_cast<uint16_t>(stop);
        if (stop > start) {
            line.add(bytes_between(file, start, stop));
            after_line_feed = file.buffer[stop - 1] == kLF;
        }
        if (stop == file.count) continue;
        const unsigned char byte = file.buffer[stop];
        if (byte == kEndOfFileByte) {
            file.more_data = false;  // stays unread
            return;
        }
        ++file.position;
        if (byte == kCR && !after_line_feed) {
            pass_line_feed(file);
            return;
        }
        if (byte == kCR) line.add(kCR);
        after_line_feed = false;  // a NUL between a LF and a CR lets the CR end the line
    }
}

// A line grows to at most the longest text; one byte more is "Illegal
// function call", and memory that runs out is "Out of string space".
class LineCollector {
public:
    void add(unsigned char byte) { add(std::string_view(reinterpret_cast<const char*>(&byte), 1)); }
    void add(std::string_view run) {
        if (line_.size() + run.size() > std::size_t(kMaxTextLength)) raise_error(kIllegalFunctionCall);
        try {
            line_.append(run);
        } catch (const std::bad_alloc&) {
            raise_error(kOutOfStringSpace);
        }
    }
    Text take() { return std::move(line_); }

private:
    Text line_;
};

// The same rules for a line that is passed over: only its length is kept.
class LineSkipper {
public:
    explicit LineSkipper(std::size_t length = 0) : length_(length) {}
    void add(unsigned char) { add(std::string_view(" ", 1)); }
    void add(std::string_view run) {
        length_ += run.size();
        if (length_ > std::size_t(kMaxTextLength)) raise_error(kIllegalFunctionCall);
    }

private:
    std::size_t length_ = 0;
};

// Passes over one line found by no_line_left.
void pass_line(OpenFile& file) {
    LineSkipper line;
    scan_line(file, line);
}

// Passes over up to `wanted` lines from a line start, as long as they have
// the usual shape, text and then CR LF, block after block: a line that
// crosses a block's end is one of them when its start is plain text and the
// next block goes on with the rest of such a line. Stops at the start of the
// first line of any other shape, which is left to scan_line; a line that
// turns out otherwise only in the next block is passed over by scan_line
// from where it stands. Blocks are read where reading the lines would read
// them.
std::uint64_t pass_plain_lines(OpenFile& file, std::uint64_t wanted) {
    std::uint64_t passed = 0;
    std::size_t carried = 0;  // bytes of a line begun in the last block
    while (file.more_data && passed < wanted) {
        const PlainLines plain =
            klordeck::pass_plain_lines(file.buffer.data(), file.position, file.count, wanted - passed);
        if (carried > 0 && plain.lines == 0) {
            LineSkipper line(carried);
            scan_line(file, line);
            ++passed;
            carried = 0;
            continue;
        }
        passed += plain.lines;
        file.position = static_cast<uint16_t>(plain.end);
        carried = 0;
        if (passed == wanted) break;
        if (plain.open_tail) {
            carried = file.count - file.position;
            file.position = file.count;
        } else if (file.position != file.count) {
            break;  // a line of another shape starts here
        }
        platform::check_termination();
        if (!byte_ready(file)) {
            if (carried > 0) ++passed;  // a last line without CR
            break;
        }
    }
    return passed;
}

// A pass over many lines acts on a terminating signal once a block, as the
// calls of a line each would.
void check_termination_at_block(const OpenFile& file) {
    if (file.position == file.count) platform::check_termination();
}

OpenFile& input_entry(int file_number) {
    OpenFile& file = open_entry(file_number);
    if (file.mode != FileMode::input) raise_error(kInputPastEndOfFile);
    return file;
}

// The end test of a file open for output is "Bad file mode", not the
// "Input past end of file" of reading it.
OpenFile& input_entry_for_end_test(int file_number, const SourcePlace& where) {
    OpenFile& file = open_entry(file_number);
    if (file.mode != FileMode::input) raise_error(kBadFileMode, where);
    return file;
}

// --- output -------------------------------------------------------------------

// Writes out the buffer, cutting the file's old contents first at the first
// flush. A short write closes and drops the file; so does any failure while
// the file is being closed.
void flush(OpenFile& file, bool closing) {
    if (file.truncate_pending) {
        file.truncate_pending = false;
        const platform::DosOutcome cut = platform::truncate_here(file.handle);
        if (!cut.ok()) {
            if (closing) drop(file);
            raise_transfer_failure(cut);
        }
    }
    if (file.position == 0) return;
    const platform::TransferResult written = platform::write_file(file.handle, file.buffer.data(), file.position);
    if (!written.outcome.ok()) {
        if (closing) {
            drop(file);
        } else {
            // What did reach the file is not written again later.
            std::copy(file.buffer.begin() + std::ptrdiff_t(written.count), file.buffer.begin() + file.position,
                      file.buffer.begin());
            file.position = static_cast<uint16_t>(file.position - written.count);
        }
        raise_transfer_failure(written.outcome);
    }
    if (written.count < file.position) {
        drop(file);
        raise_error(kDiskFull);
    }
    file.position = 0;
}

OpenFile& output_entry(int file_number) {
    OpenFile& file = open_entry(file_number);
    if (file.mode != FileMode::output) raise_error(kBadFileMode);
    return file;
}

// The output open: the file opened for writing, created (under its name in
// upper case) when it does not exist. Either way the program writes a new
// version of the file, which takes the file's place only at the normal end.
platform::FileHandle open_for_output(const FullPath& path) {
    platform::OpenResult opened = platform::open_existing(path.components, true);
    if (opened.outcome.ok()) return opened.handle;
    if (opened.outcome.error != platform::kDosFileNotFound || opened.outcome.critical >= 0)
        raise_open_failure(opened.outcome, kTooManyFiles);

    std::vector<Text> created_name = path.components;
    if (created_name.empty()) raise_error(kTooManyFiles);
    created_name.back() = upper_case(created_name.back());
    const platform::OpenResult created = platform::create_file(created_name);
    if (!created.outcome.ok()) {
        raise_if_critical(created.outcome);
        if (created.outcome.error == platform::kDosAccessDenied)
            raise_error(created.outcome.extended == platform::kDosCannotMakeEntry || !extended_errors_available()
                            ? kTooManyFiles
                            : kPathFileAccessError);
        raise_error(created.outcome.error == platform::kDosFileNotFound ? kFileNotFound : kTooManyFiles);
    }
    // The created file is written through the handle the create gave: it
    // is not on the disk under its name yet, so it cannot be opened again.
    return created.handle;
}

}  // namespace

// Each operation but the closing ones first acts on a terminating signal
// that has come, so that a long run over a file ends through the ending
// steps as soon as it is asked to.

namespace {

enum class WhenMissing { raise, pass };

// open_file's work; false only when the file to read does not exist and
// that is allowed.
bool open_named(const Text& name, int file_number, FileMode mode, WhenMissing missing, const SourcePlace& where) {
    platform::check_termination();
    if (name.empty()) raise_error(kBadFileNameOrNumber, where);
    const FullPath path = full_path(name, false);
    if (!valid_number(file_number)) raise_error(kBadFileNameOrNumber, where);
    if (find_open(file_number)) raise_error(kFileAlreadyOpen, where);

    OpenFile file;
    file.number = static_cast<uint8_t>(file_number);
    file.mode = mode;
    file.path = path.dos;
    if (mode == FileMode::input) {
        const platform::OpenResult opened = platform::open_existing(path.components, false);
        if (!opened.outcome.ok()) {
            const bool not_there = opened.outcome.error == platform::kDosFileNotFound && opened.outcome.critical < 0;
            if (not_there && missing == WhenMissing::pass) return false;
            raise_open_failure(opened.outcome, kFileNotFound);
        }
        file.handle = opened.handle;
        file.more_data = true;
    } else {
        if (path_open(path.dos)) raise_error(kFileAlreadyOpen, where);
        file.handle = open_for_output(path);
        file.truncate_pending = true;
    }
    open_files.emplace(file_number, file);
    return true;
}

}  // namespace

void open_file(const Text& name, int file_number, FileMode mode, const SourcePlace& where) {
    ServiceCall call(where);
    open_named(name, file_number, mode, WhenMissing::raise, where);
}

bool open_file_if_present(const Text& name, int file_number, const SourcePlace& where) {
    ServiceCall call(where);
    return open_named(name, file_number, FileMode::input, WhenMissing::pass, where);
}

Text read_line(int file_number, const SourcePlace& where) {
    ServiceCall call(where);
    platform::check_termination();
    OpenFile& file = input_entry(file_number);
    if (no_line_left(file)) raise_error(kInputPastEndOfFile, where);
    LineCollector line;
    scan_line(file, line);
    return line.take();
}

void skip_lines(int file_number, std::uint64_t count, const SourcePlace& where) {
    ServiceCall call(where);
    platform::check_termination();
    OpenFile& file = input_entry(file_number);
    while (count > 0) {
        count -= pass_plain_lines(file, count);
        if (count == 0) return;
        check_termination_at_block(file);
        if (no_line_left(file)) raise_error(kInputPastEndOfFile, where);
        pass_line(file);
        --count;
    }
}

bool at_end(int file_number, const SourcePlace& where) {
    ServiceCall call(where);
    platform::check_termination();
    return no_line_left(input_entry_for_end_test(file_number, where));
}

std::uint64_t skip_to_end(int file_number, const SourcePlace& where) {
    ServiceCall call(where);
    platform::check_termination();
    OpenFile& file = input_entry_for_end_test(file_number, where);
    std::uint64_t lines = 0;
    for (;;) {
        lines += pass_plain_lines(file, UINT64_MAX);
        check_termination_at_block(file);
        if (no_line_left(file)) return lines;
        pass_line(file);
        ++lines;
    }
}

void write_file_bytes(int file_number, std::string_view bytes, const SourcePlace& where) {
    ServiceCall call(where);
    platform::check_termination();
    OpenFile& file = output_entry(file_number);
    while (!bytes.empty()) {
        if (file.position == kBufferBytes) flush(file, false);
        const std::size_t taken = std::min<std::size_t>(bytes.size(), kBufferBytes - file.position);
        std::copy_n(bytes.begin(), taken, file.buffer.begin() + file.position);
        file.position = static_cast<uint16_t>(file.position + taken);
        bytes.remove_prefix(taken);
    }
}

namespace {

// Writes out and closes one file. An output file written out and closed
// whole takes the place of the file it replaces here, when `keep`;
// otherwise its new version is left for the ending to drop, and what waits
// in its buffer is not written at all: a write that failed there (a full
// disk) would only put its own error in place of the ending's.
void close_entry(int file_number, bool keep) {
    OpenFile* file = valid_number(file_number) ? find_open(file_number) : nullptr;
    if (!file) return;
    const bool output = file->mode == FileMode::output;
    if (output && keep) flush(*file, true);
    const platform::FileHandle handle = file->handle;
    open_files.erase(file_number);
    const platform::DosOutcome closed = platform::close_handle(handle);
    if (!closed.ok()) raise_transfer_failure(closed);
    if (!output || !keep) return;
    const platform::DosOutcome kept = platform::keep_new_version(handle);
    if (!kept.ok()) raise_transfer_failure(kept);
}

}  // namespace

void close_file(int file_number, const SourcePlace& where) {
    ServiceCall call(where);
    close_entry(file_number, true);
}

void close_all_files(const SourcePlace& where) {
    ServiceCall call(where);
    // close_entry drops a file whatever becomes of it, so this always ends.
    while (!open_files.empty()) close_entry(open_files.begin()->first, true);
}

void close_files_at_ending(const SourcePlace& where) {
    ServiceCall call(where);
    // An ending with exit status 0 keeps what the run wrote, as a close
    // does; any other leaves every file that was still open as it was
    // before the run. A failure here changes the status, so the files
    // closed after it are dropped too.
    while (!open_files.empty()) close_entry(open_files.begin()->first, exit_status() == 0);
    platform::drop_new_versions();
}

void delete_files(const Text& name, const SourcePlace& where) {
    ServiceCall call(where);
    platform::check_termination();
    const FullPath path = full_path(name, true);
    if (path.components.empty()) raise_error(kFileNotFound, where);
    std::vector<Text> folder = path.components;
    const Text pattern = folder.back();
    folder.pop_back();

    std::vector<Text> matches;
    // A name without wildcards is found as it is written without a look
    // through the whole folder, when the folder holds it so.
    if (!path.wildcards && platform::normal_file_named(path.components)) matches.assign(1, pattern);
    const platform::FolderListing listing =
        matches.empty() ? platform::normal_files_in(folder) : platform::FolderListing{};
    raise_if_critical(listing.outcome);
    if (matches.empty() && listing.outcome.ok()) {
        for (const Text& entry : listing.names) {
            if (!platform::dos_wildcard_match(pattern, entry)) continue;
            if (!path.wildcards && entry == pattern) {
                matches.assign(1, entry);  // an exact match comes before any other
                break;
            }
            if (path.wildcards || matches.empty()) matches.push_back(entry);
        }
    }
    if (matches.empty()) raise_error(kFileNotFound, where);

    for (const Text& entry : matches) {
        std::vector<Text> match = folder;
        match.push_back(entry);
        if (path_open(platform::dos_path_form(match))) raise_error(kFileAlreadyOpen, where);
        const platform::DosOutcome deleted = platform::delete_file(match);
        if (deleted.ok()) continue;
        raise_if_critical(deleted);
        raise_error(deleted.error == platform::kDosAccessDenied ? kPathFileAccessError : kFileNotFound, where);
    }
}

void check_output_file(int file_number) { output_entry(file_number); }

}  // namespace klordeck
