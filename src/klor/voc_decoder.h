// Reads a VOC file block by block, as the sound needs it, and turns it into
// 16-bit sound. Only the block at hand is read: memory stays the same
// whatever the file's length, and nothing after the terminator is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "klor/codec.h"
#include "klor/sound.h"

namespace klor {

// A file that is no VOC file, or a block that cannot be read. The message
// says what and where, without the file's name.
class VocError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a repeat count of FFFFh means: at a sound device it repeats until the
// user stops it; a file written from it would never end.
enum class EndlessRepeat { Forever, Once };

class VocDecoder {
public:
    // Checks the header at the start of `in`, a file that can seek, and reads
    // ahead for the format of the first sound block. Throws VocError, and
    // FileError when the file cannot be read.
    explicit VocDecoder(std::istream& in, EndlessRepeat endless = EndlessRepeat::Forever);

    // The rate and channels of the file's first sound block, or nothing for a
    // file without one (or with damage before it).
    std::optional<Format> sound_format() const { return sound_format_; }

    // Replaces `out` with the next piece of sound and returns true, or returns
    // false at the end of the sound. An endless repeat played Forever never
    // ends. Throws VocError at a malformed or cut block, after every whole
    // sample before the damage; FileError when reading fails.
    bool next(Chunk& out);

    // An endless repeat was played once only, as EndlessRepeat::Once asks.
    bool endless_repeat_played_once() const { return endless_played_once_; }

private:
    // The rate, channels and codec that a block 8 sets for the next block 1.
    struct Extended {
        Format format;
        unsigned codec;
    };
    struct Repeat {
        std::uint64_t body;  // the first block of the body
        unsigned more;       // times still to go after this one
        bool endless;
        bool sounded;  // the body made sound; an endless silent loop would hang
    };

    std::optional<Format> find_sound_format();
    bool read_block(Chunk& out);
    void read_fields(std::uint8_t* fields, std::size_t count, std::uint64_t length, const char* too_short);
    void start_sound(Format format, unsigned codec, std::uint64_t data);
    void sound_data(std::uint64_t length);
    void new_sound_data(std::uint64_t body, std::uint64_t length);
    bool written_by_sox(std::uint64_t body, std::uint64_t length);
    void continuation();
    void silence(std::uint64_t length, Chunk& out);
    void extended(std::uint64_t length);
    void repeat_start(std::uint64_t length);
    void repeat_end();
    bool decode_piece(Chunk& out);
    [[noreturn]] void fail(const std::string& what) const;

    std::size_t read_some(std::uint8_t* to, std::size_t count);
    void seek(std::uint64_t at);
    std::size_t peek(std::uint64_t at, std::uint8_t* to, std::size_t count);

    std::istream& in_;
    std::uint64_t size_ = 0;
    std::uint64_t pos_ = 0;  // where the next read starts
    EndlessRepeat endless_;
    std::optional<Format> sound_format_;

    std::uint64_t next_block_ = 0;
    std::uint64_t block_start_ = 0;  // of the block being read, for messages
    unsigned block_type_ = 0;
    bool block_cut_ = false;  // the file ends inside this block
    bool done_ = false;

    std::optional<SampleDecoder> decoder_;  // the sound that block 2 continues
    Format format_;
    std::uint64_t data_ = 0, data_end_ = 0;  // undecoded bytes of that sound
    std::vector<std::uint8_t> piece_;        // those bytes, a piece at a time
    std::vector<std::int16_t> partial_;      // samples of a frame cut by a piece's end
    std::optional<Extended> extended_;
    std::optional<Repeat> repeat_;
    bool endless_played_once_ = false;
};

}  // namespace klor
