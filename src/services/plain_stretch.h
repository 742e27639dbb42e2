// The part of pass_plain_lines (services/stop_bytes.h) that looks at a
// block's bytes many at a time: how far the plain shape of text and CR LF
// goes on from a line's start, and how many CRs stand in that stretch. With
// SSE2 the build has two widths, 16 bytes and 32 bytes (AVX2, for the
// processors that have it); without it a plain loop takes a byte at a time.
// Each width finds the same stretch. They are defined in stop_bytes.cpp,
// which takes them into pass_plain_lines inline.
#pragma once

#include <cstddef>
#include <cstdint>

namespace klordeck {

// The stretch of plain bytes from `from`, the start of a line that is not a
// LF, with a byte after it in the block's first `count` bytes: its end, the
// first byte that breaks the shape or the block's last byte, whose pair lies
// past the block; the CRs in it, added to `crs`; and the last of them when
// the stretch's last chunk holds it (last_cr is left alone otherwise). The
// block is kBlockBytes long whatever its count. The width is the widest the
// processor has.
std::size_t plain_stretch(const unsigned char* block, std::size_t from, std::size_t count, std::uint64_t& crs,
                          std::size_t& last_cr);

#if defined(__SSE2__)
std::size_t plain_stretch_16(const unsigned char* block, std::size_t from, std::size_t count, std::uint64_t& crs,
                             std::size_t& last_cr);
// Only on a processor that has AVX2 and POPCNT.
[[gnu::target("avx2,popcnt")]] std::size_t plain_stretch_32(const unsigned char* block, std::size_t from,
                                                            std::size_t count, std::uint64_t& crs,
                                                            std::size_t& last_cr);
#endif

}  // namespace klordeck
