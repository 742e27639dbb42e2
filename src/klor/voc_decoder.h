// Reads a VOC file block by block, as the sound needs it, and turns it into
// 16-bit sound. The blocks are walked once, forward through one buffer:
// memory stays the same whatever the file's length, and nothing after the
// terminator is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "klor/codec.h"
#include "klor/read_buffer.h"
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
    // Repeats nest this deep at most; a deeper one is damage.
    static constexpr std::size_t kMaxRepeatDepth = 64;

    // Checks the header at the start of `in`, a file that can seek. Throws
    // VocError, and FileError when the file cannot be read.
    explicit VocDecoder(std::istream& in, EndlessRepeat endless = EndlessRepeat::Forever);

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
        bool sounded;  // the body gave sound data or silence: a pass without them gives nothing
    };

    bool read_block(Chunk& out);
    void read_fields(std::uint8_t* fields, std::size_t count, std::uint64_t length, const char* too_short);
    void start_sound(Format format, unsigned codec, std::uint64_t data);
    void sound_data(std::uint64_t body, std::uint64_t length);
    void new_sound_data(std::uint64_t body, std::uint64_t length);
    bool written_by_sox(std::uint64_t body, std::uint64_t length);
    bool block_fits_at(std::uint64_t at);
    bool ends_the_file(std::uint64_t at);
    void mend_wrapped_length(std::uint64_t body, std::uint64_t length, std::uint64_t shortfall);
    void continuation(std::uint64_t body, std::uint64_t length);
    void silence(std::uint64_t length, Chunk& out);
    void extended(std::uint64_t length);
    void repeat_start(std::uint64_t length);
    void repeat_end();
    void end_repeat();
    bool decode_piece(Chunk& out);
    [[noreturn]] void fail(const std::string& what) const;

    ReadBuffer file_;
    std::uint64_t size_ = 0;
    std::uint64_t pos_ = 0;  // where the block's next field starts
    EndlessRepeat endless_;

    std::uint64_t next_block_ = 0;
    std::uint64_t block_start_ = 0;  // of the block being read, for messages
    unsigned block_type_ = 0;
    bool block_cut_ = false;  // the file ends inside this block
    bool done_ = false;

    std::optional<SampleDecoder> decoder_;  // the sound that block 2 continues
    Format format_;
    std::uint64_t data_ = 0, data_end_ = 0;  // undecoded bytes of that sound
    std::vector<std::int16_t> partial_;      // samples of a frame cut by a piece's end
    std::optional<Extended> extended_;
    std::vector<Repeat> repeats_;  // the innermost last
    bool endless_played_once_ = false;
};

}  // namespace klor
