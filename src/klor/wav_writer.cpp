#include "klor/wav_writer.h"

#include <array>
#include <vector>

#include "klor/shown.h"

namespace klor {
namespace {

// The RIFF sizes are 32-bit: the data may not grow past this.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu - 36;
constexpr std::size_t kHeaderBytes = 44;

void put16(std::array<char, kHeaderBytes>& h, std::size_t at, unsigned v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::array<char, kHeaderBytes>& h, std::size_t at, std::uint64_t v) {
    put16(h, at, static_cast<unsigned>(v & 0xFFFF));
    put16(h, at + 2, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw OutputError("cannot create " + shown(path.string()));
}

WavWriter::~WavWriter() {
    // A sound cut short by a bad block still leaves a file that plays.
    if (!finished_ && out_) write_header();
}

void WavWriter::write_header() {
    const Format f = format_.value_or(Format{8000, 1});
    std::array<char, kHeaderBytes> h{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put32(h, 4, 36 + data_bytes_);
    put32(h, 16, 16);  // fmt chunk size
    put16(h, 20, 1);   // PCM
    put16(h, 22, f.channels);
    put32(h, 24, f.rate);
    put32(h, 28, static_cast<std::uint64_t>(f.rate) * f.channels * 2);
    put16(h, 32, f.channels * 2);
    put16(h, 34, 16);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put32(h, 40, data_bytes_);
    const auto end = out_.tellp();
    out_.seekp(0);
    out_.write(h.data(), h.size());
    if (end > static_cast<std::streamoff>(kHeaderBytes)) out_.seekp(end);
}

void WavWriter::start(Format format) {
    format_ = format;
    write_header();
}

void WavWriter::play(std::span<const std::int16_t> samples) {
    const std::uint64_t bytes = samples.size_bytes();
    if (data_bytes_ + bytes > kMaxDataBytes)
        throw OutputError(shown(path_.string()) + ": the sound does not fit in a WAV file");
    little_endian_.resize(bytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto u = static_cast<std::uint16_t>(samples[i]);
        little_endian_[2 * i] = static_cast<char>(u & 0xFF);
        little_endian_[2 * i + 1] = static_cast<char>(u >> 8);
    }
    out_.write(little_endian_.data(), static_cast<std::streamsize>(little_endian_.size()));
    data_bytes_ += bytes;
    if (!out_) throw OutputError("cannot write " + shown(path_.string()));
}

void WavWriter::finish() {
    finished_ = true;
    write_header();
    out_.close();
    if (!out_) throw OutputError("cannot write " + shown(path_.string()));
}

}  // namespace klor
