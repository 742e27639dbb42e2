// Reads a VOC file block by block and turns it into 16-bit sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "klor/codec.h"
#include "klor/sound.h"

namespace klor {

// A file that is no VOC file, or a block that cannot be read. The message
// says what and where, without the file's name.
class VocError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VocDecoder {
public:
    // Checks the header. Throws VocError.
    explicit VocDecoder(std::span<const std::uint8_t> file);

    // Replaces `out` with the next piece of sound and returns true, or returns
    // false at the end of the sound. An endless repeat never ends. Throws
    // VocError at a malformed block, after the sound before it.
    bool next(Chunk& out);

private:
    // The rate, channels and codec that a block 8 sets for the next block 1.
    struct Extended {
        Format format;
        unsigned codec;
    };
    struct Repeat {
        std::size_t body;  // the first block of the body
        unsigned more;     // times still to go after this one
        bool endless;
        bool sounded;  // the body made sound; an endless silent loop would hang
    };

    bool read_block(Chunk& out);
    void start_sound(Format format, unsigned codec, std::size_t data, std::size_t end);
    void sound_data(std::size_t body, std::size_t length);
    void new_sound_data(std::size_t body, std::size_t length);
    bool written_by_sox(std::size_t stated_end) const;
    void continuation(std::size_t body, std::size_t length);
    void silence(std::size_t body, std::size_t length, Chunk& out);
    void extended(std::size_t body, std::size_t length);
    void repeat_start(std::size_t body, std::size_t length);
    void repeat_end();
    bool decode_piece(Chunk& out);
    [[noreturn]] void fail(const std::string& what) const;

    std::span<const std::uint8_t> file_;
    std::size_t next_block_ = 0;
    std::size_t block_start_ = 0;  // of the block being read, for messages
    unsigned block_type_ = 0;

    std::optional<SampleDecoder> decoder_;  // the sound that block 2 continues
    Format format_;
    std::size_t data_ = 0, data_end_ = 0;  // undecoded bytes of that sound
    std::optional<Extended> extended_;
    std::optional<Repeat> repeat_;
};

}  // namespace klor
