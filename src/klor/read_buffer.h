// The VOC file as the decoder reads it: forward, from one buffer, so that a
// block header costs no system call of its own and the sound's data is read
// in large pieces. A jump back (a repeat) or far ahead refills the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <vector>

namespace klor {

class ReadBuffer {
public:
    static constexpr std::size_t kCapacity = 256 * 1024;

    // `in` must be able to seek. Throws FileError.
    explicit ReadBuffer(std::istream& in);

    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }

    // Up to `count` (at most kCapacity) bytes of the file from `at`: fewer
    // only where the file ends. The view lasts until the next call.
    std::span<const std::uint8_t> view(std::uint64_t at, std::size_t count);

    // Copies up to `count` bytes from `at`; returns how many there were.
    std::size_t read(std::uint64_t at, std::uint8_t* to, std::size_t count);

    // Copies up to `count` bytes from `at` without moving the buffer from
    // where the sound is being read: a look at a place far ahead.
    std::size_t peek(std::uint64_t at, std::uint8_t* to, std::size_t count);

private:
    void refill(std::uint64_t at);
    std::size_t read_file(std::uint64_t at, std::uint8_t* to, std::size_t count);

    std::istream& in_;
    std::uint64_t size_ = 0;
    std::uint64_t file_pos_ = 0;  // where the stream stands
    std::vector<std::uint8_t> bytes_;
    std::uint64_t start_ = 0;  // the file offset of bytes_[0]
    std::size_t held_ = 0;
};

}  // namespace klor
