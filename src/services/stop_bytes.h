// Where the bytes that a text line has rules for stand in one block of a
// file: CR (a line end, unless a LF comes right before it in the line), NUL
// (dropped) and 1Ah (the end of the file). Every other byte, LF included, is
// taken into a line as it is, so a line is read as runs between these
// bytes. The block is looked at 16 bytes at a time once, when it is read;
// each search after that looks at a few bits.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace klordeck {

class StopBytes {
public:
    static constexpr std::size_t kBlockBytes = 512;

    // Marks the stop bytes among the first `count` bytes of a block of
    // kBlockBytes bytes.
    void index(const unsigned char* block, std::size_t count);

    // The stop bytes from a position on, one after the other.
    class Walk {
    public:
        Walk(const StopBytes& stops, std::size_t from)
            : stops_(stops),
              word_(from / 64),
              bits_(word_ < kWords ? stops.words_[word_] & (~std::uint64_t(0) << (from % 64)) : 0) {}
        // The position of the stop byte reached, or the count when none is left.
        std::size_t current() {
            while (bits_ == 0) {
                if (++word_ >= kWords) return stops_.count_;
                bits_ = stops_.words_[word_];
            }
            return word_ * 64 + std::size_t(std::countr_zero(bits_));
        }
        // On to the next stop byte; only after current() has found one.
        void pass() { bits_ &= bits_ - 1; }

    private:
        const StopBytes& stops_;
        std::size_t word_;
        std::uint64_t bits_;
    };

    // The position of the first stop byte at or after `from`, or the count
    // when there is none.
    std::size_t next(std::size_t from) const { return Walk(*this, from).current(); }

private:
    static constexpr std::size_t kWords = kBlockBytes / 64;
    // A bit for each byte. A block that is not full has one more bit, at its
    // count, so that no search goes past its end.
    std::array<std::uint64_t, kWords> words_{};
    std::size_t count_ = 0;
};

}  // namespace klordeck
