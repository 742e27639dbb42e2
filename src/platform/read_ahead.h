// The disk buffers behind the DOS reads of the file services. A file read
// block by block is read from the host ahead of the program, in host reads
// that start at the size of one DOS read and double with each refill up to
// 64 KiB, and each DOS read is served from memory. A DOS read gives what a
// read of the host file at that point gives: every byte asked for unless the
// file ends first. A short file costs a single host read of one block.
// Used inside the platform layer only.
#pragma once

#include <cstddef>

namespace platform {

struct HostRead {
    int host_error = 0;  // errno of a host read that failed before any byte came
    std::size_t count = 0;
};

// Up to `size` bytes of the handle's file, from where the last read of it
// ended. A count of 0 is the end of the file, which the host is asked about
// again at the next read.
HostRead read_ahead(int handle, unsigned char* buffer, std::size_t size);

// Drops what was read ahead for a handle that is being closed.
void forget_read_ahead(int handle);

}  // namespace platform
