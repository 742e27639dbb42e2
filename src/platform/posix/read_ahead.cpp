#include "platform/read_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/posix/retry_on_eintr.h"

namespace platform {

namespace {

// Large enough that a host read costs little beside the copying of its
// bytes, small enough to stay in the processor's cache.
constexpr std::size_t kLargestHostRead = 64 * 1024;

}  // namespace

ReadAhead::HandleBuffer& ReadAhead::buffer_of(int handle, std::size_t first_read) {
    for (HandleBuffer& buffer : buffers_)
        if (buffer.handle == handle) return buffer;
    HandleBuffer& added = buffers_.emplace_back();
    added.handle = handle;
    added.next_read = std::clamp<std::size_t>(first_read, 1, kLargestHostRead);
    return added;
}

// One host read into the buffer, which has been served to its end: the
// count, or -1 with errno set.
std::ptrdiff_t ReadAhead::refill(HandleBuffer& buffer) {
    if (!buffer.bytes) buffer.bytes.reset(new unsigned char[kLargestHostRead]);
    const ssize_t n = retry_on_eintr([&] { return ::read(buffer.handle, buffer.bytes.get(), buffer.next_read); });
    if (n > 0) {
        buffer.start = 0;
        buffer.end = std::size_t(n);
        buffer.next_read = std::min(2 * buffer.next_read, kLargestHostRead);
    }
    return n;
}

HostRead ReadAhead::read(int handle, unsigned char* out, std::size_t size) {
    HandleBuffer& buffer = buffer_of(handle, size);
    std::size_t given = 0;
    while (given < size) {
        if (buffer.start == buffer.end) {
            const ssize_t n = refill(buffer);
            // A failure after some bytes came is met again at the next read,
            // as with a host read that stops short before a bad block.
            if (n < 0 && given == 0) return {errno, 0};
            if (n <= 0) break;
        }
        const std::size_t take = std::min(size - given, buffer.end - buffer.start);
        std::memcpy(out + given, buffer.bytes.get() + buffer.start, take);
        buffer.start += take;
        given += take;
    }
    return {0, given};
}

void ReadAhead::forget(int handle) {
    std::erase_if(buffers_, [handle](const HandleBuffer& buffer) { return buffer.handle == handle; });
}

}  // namespace platform
