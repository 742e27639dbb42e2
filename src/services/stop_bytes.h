// Searches in one block of a file for the bytes that a text line has rules
// for: CR (a line end, unless a LF comes right before it in the line), NUL
// (dropped) and 1Ah (the end of the file). Every other byte, LF included, is
// taken into a line as it is, so a line is read as runs between these
// bytes; and most lines have the plain shape of text and CR LF, which a pass
// over many lines finds 16 or 32 bytes at a time, as the processor allows,
// without handing out their bytes (services/plain_stretch.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace klordeck {

constexpr std::size_t kBlockBytes = 512;

// The position of the first stop byte (CR, NUL or 1Ah) among the bytes of
// the block from `from` up to `count`, or the count when there is none.
std::size_t next_stop_byte(const unsigned char* block, std::size_t from, std::size_t count);

struct PlainLines {
    std::uint64_t lines = 0;  // how many were passed over
    std::size_t end = 0;      // where the line after them starts
    // The bytes from `end` to the count are the start of a plain line that
    // goes on past the block: no CR, LF, NUL or 1Ah among them.
    bool open_tail = false;
};

// From `from`, the start of a line, up to `wanted` lines of the plain shape
// that lie wholly in the block's first `count` bytes: no CR, LF, NUL or 1Ah
// in the text, ended by CR LF. Whatever comes first that is not such a
// line, or crosses the block's end, is left to the caller's reading by the
// line rules. The block is kBlockBytes long whatever its count.
PlainLines pass_plain_lines(const unsigned char* block, std::size_t from, std::size_t count, std::uint64_t wanted);

}  // namespace klordeck
