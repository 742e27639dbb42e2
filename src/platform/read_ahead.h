// The disk buffers behind the DOS reads of the file services. A file read
// block by block is read from the host ahead of the program, in host reads
// that start at the size of one DOS read and double with each refill up to
// 64 KiB, and each DOS read is served from memory. A DOS read gives what a
// read of the host file at that point gives: every byte asked for unless the
// file ends first. A short file costs a single host read of one block.
// Used inside the platform layer only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

struct HostRead {
    int host_error = 0;  // errno of a host read that failed before any byte came
    std::size_t count = 0;
};

// The buffers of the handles being read; the program reads one or two.
class ReadAhead {
public:
    // Up to `size` bytes of the handle's file, from where the last read of
    // it ended. A count of 0 is the end of the file, which the host is asked
    // about again at the next read.
    HostRead read(int handle, unsigned char* buffer, std::size_t size);

    // Drops what was read ahead for a handle that is being closed.
    void forget(int handle);

private:
    struct HandleBuffer {
        int handle = -1;
        std::unique_ptr<unsigned char[]> bytes;  // one block, once read into
        std::size_t start = 0;                   // the next byte to serve
        std::size_t end = 0;                     // one past the last byte read ahead
        std::size_t next_read = 0;               // the size of the next host read
    };
    HandleBuffer& buffer_of(int handle, std::size_t first_read);
    // One host read into the buffer: the count, or -1 with errno set.
    static std::ptrdiff_t refill(HandleBuffer& buffer);

    std::vector<HandleBuffer> buffers_;
};

}  // namespace platform
