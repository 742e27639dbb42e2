#include "klor/read_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "klor/sound_file.h"

namespace klor {

namespace {

// The system's reason where the library left one.
[[noreturn]] void cannot_read() {
    const int error = errno;
    throw FileError(error ? std::string("cannot read the file: ") + std::strerror(error) : "cannot read the file");
}

}  // namespace

ReadBuffer::ReadBuffer(std::istream& in) : in_(in) {
    errno = 0;
    in_.seekg(0, std::ios::end);
    const auto end = in_.tellg();
    if (end < 0) cannot_read();
    size_ = static_cast<std::uint64_t>(end);
    if (!in_.seekg(0)) cannot_read();
    // No more than the file: a short sound takes little memory.
    bytes_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kCapacity, size_)));
}

std::size_t ReadBuffer::read_file(std::uint64_t at, std::uint8_t* to, std::size_t count) {
    errno = 0;
    if (at != file_pos_ || !in_.good()) {
        in_.clear();
        if (!in_.seekg(static_cast<std::streamoff>(at))) cannot_read();
        file_pos_ = at;
    }
    in_.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count));
    if (in_.bad()) cannot_read();
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (got < count) in_.clear();  // the end of the file, which may be sought away from
    file_pos_ += got;
    return got;
}

// Keeps what the buffer already holds from `at` on and reads the rest after
// it, so that reading forward never reads a byte twice.
void ReadBuffer::refill(std::uint64_t at) {
    if (at >= start_ && at < start_ + held_) {
        const auto kept = static_cast<std::size_t>(start_ + held_ - at);
        std::memmove(bytes_.data(), bytes_.data() + (at - start_), kept);
        held_ = kept;
    } else {
        held_ = 0;
    }
    start_ = at;
    held_ += read_file(start_ + held_, bytes_.data() + held_, bytes_.size() - held_);
}

std::span<const std::uint8_t> ReadBuffer::view(std::uint64_t at, std::size_t count) {
    count = std::min(count, kCapacity);
    const bool inside = at >= start_ && at + count <= start_ + held_;
    if (!inside) refill(at);
    const std::size_t offset = static_cast<std::size_t>(at - start_);
    return {bytes_.data() + offset, std::min(count, held_ - offset)};
}

std::size_t ReadBuffer::read(std::uint64_t at, std::uint8_t* to, std::size_t count) {
    const auto got = view(at, count);
    std::copy(got.begin(), got.end(), to);
    return got.size();
}

std::size_t ReadBuffer::peek(std::uint64_t at, std::uint8_t* to, std::size_t count) {
    if (at >= start_ && at + count <= start_ + held_) {
        std::memcpy(to, bytes_.data() + (at - start_), count);
        return count;
    }
    return read_file(at, to, count);
}

}  // namespace klor
