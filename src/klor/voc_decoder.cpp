#include "klor/voc_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "klor/sound_file.h"

namespace klor {
namespace {

constexpr char kSignature[] = "Creative Voice File\x1A";
constexpr std::size_t kSignatureSize = sizeof kSignature - 1;
constexpr std::size_t kHeaderSize = 26;
constexpr unsigned kEndless = 0xFFFF;
constexpr unsigned kMaxRate = 1'000'000;  // what a one-byte time constant can reach
// Bytes decoded at a time, so that playing starts at once and memory stays
// small whatever the block's length.
constexpr std::size_t kPieceBytes = 32 * 1024;
constexpr char kCutShort[] = "its length runs past the end of the file";

enum BlockType : unsigned {
    kTerminator = 0,
    kSoundData,
    kContinuation,
    kSilence,
    kMarker,
    kText,
    kRepeatStart,
    kRepeatEnd,
    kExtended,
    kNewSoundData,
};

unsigned le16(const std::uint8_t* b) { return b[0] | (b[1] << 8u); }
unsigned le24(const std::uint8_t* b) { return le16(b) | (unsigned{b[2]} << 16); }
std::uint32_t le32(const std::uint8_t* b) { return le24(b) | (static_cast<std::uint32_t>(b[3]) << 24); }

// Rates are rounded to the nearest hertz, as the time constants that
// writers store are themselves rounded.
std::uint32_t divide_rounded(std::uint32_t dividend, std::uint32_t divisor) {
    return (dividend + divisor / 2) / divisor;
}

std::uint32_t rate_of_time_constant(unsigned time_constant) { return divide_rounded(1'000'000, 256 - time_constant); }

// Block 1's two fields: the time constant and the codec; always mono.
Format sound_data_format(const std::uint8_t* fields) { return Format{rate_of_time_constant(fields[0]), 1}; }

// Block 8's four fields: a 16-bit time constant that counts the samples of
// all channels together, the codec, and the channels less one.
Format extended_format(const std::uint8_t* fields) {
    const unsigned channels = fields[3] + 1u;
    const unsigned per_second = channels * (65536u - le16(fields));
    return Format{divide_rounded(256'000'000u, per_second), channels};
}

// Block 9's first six fields: the rate, the sample size and the channels.
Format new_sound_format(const std::uint8_t* fields) { return Format{le32(fields), fields[5]}; }

bool playable(Format format) {
    return format.channels >= 1 && format.channels <= 2 && format.rate > 0 && format.rate <= kMaxRate;
}

}  // namespace

VocDecoder::VocDecoder(std::istream& in, EndlessRepeat endless) : in_(in), endless_(endless) {
    in_.seekg(0, std::ios::end);
    const auto end = in_.tellg();
    if (end < 0) throw FileError("cannot read the file");
    size_ = static_cast<std::uint64_t>(end);
    if (!in_.seekg(0)) throw FileError("cannot read the file");
    std::array<std::uint8_t, kHeaderSize> header{};
    if (read_some(header.data(), header.size()) < header.size() ||
        std::memcmp(header.data(), kSignature, kSignatureSize) != 0)
        throw VocError("not a VOC file (no \"Creative Voice File\" header)");
    // The check word after the version is not looked at: the signature is
    // the test of a VOC file, and other players take files whose check word
    // is wrong.
    const unsigned header_size = le16(header.data() + 20);
    if (header_size < kHeaderSize || header_size > size_)
        throw VocError("not a VOC file (header size " + std::to_string(header_size) + " is out of range)");
    next_block_ = header_size;
    sound_format_ = find_sound_format();
}

void VocDecoder::fail(const std::string& what) const {
    throw VocError("block " + std::to_string(block_type_) + " at byte " + std::to_string(block_start_) + ": " + what);
}

std::size_t VocDecoder::read_some(std::uint8_t* to, std::size_t count) {
    in_.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count));
    if (in_.bad()) throw FileError("cannot read the file");
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (got < count) in_.clear();  // the end of the file, which may be sought away from
    pos_ += got;
    return got;
}

void VocDecoder::seek(std::uint64_t at) {
    if (at == pos_ && in_.good()) return;
    in_.clear();
    if (!in_.seekg(static_cast<std::streamoff>(at))) throw FileError("cannot read the file");
    pos_ = at;
}

std::size_t VocDecoder::peek(std::uint64_t at, std::uint8_t* to, std::size_t count) {
    const std::uint64_t back = pos_;
    seek(at);
    const std::size_t got = read_some(to, count);
    seek(back);
    return got;
}

// Walks the block headers up to the first sound block without decoding or
// repeating anything, so that a silence before it plays in its format.
std::optional<Format> VocDecoder::find_sound_format() {
    std::optional<Format> extended;
    std::optional<Format> found;
    std::array<std::uint8_t, 16> bytes{};  // a block header and up to 12 fields
    for (std::uint64_t at = next_block_; at < size_ && !found;) {
        const std::size_t got = peek(at, bytes.data(), bytes.size());
        if (got < 4 || bytes[0] == kTerminator) break;
        const std::uint64_t length = le24(bytes.data() + 1);
        const std::uint8_t* fields = bytes.data() + 4;
        const std::size_t have = std::min<std::uint64_t>(got - 4, length);
        if (bytes[0] == kExtended && have >= 4) extended = extended_format(fields);
        else if (bytes[0] == kSoundData && have >= 2) found = extended.value_or(sound_data_format(fields));
        else if (bytes[0] == kNewSoundData && got - 4 >= 6) found = new_sound_format(fields);
        else if (bytes[0] == kSoundData || bytes[0] == kNewSoundData) break;
        at += 4 + length;
    }
    if (found && !playable(*found)) return std::nullopt;
    return found;
}

bool VocDecoder::next(Chunk& out) {
    out.samples.clear();
    out.silence = false;
    for (;;) {
        if (data_ < data_end_) {
            if (decode_piece(out)) return true;
            continue;
        }
        if (block_cut_) fail(kCutShort);
        if (done_) return false;
        if (read_block(out)) return true;
    }
}

// Reads one block; returns true when it produced sound at once (silence).
bool VocDecoder::read_block(Chunk& out) {
    if (next_block_ >= size_) {  // the terminator is optional
        done_ = true;
        return false;
    }
    seek(next_block_);
    block_start_ = next_block_;
    std::array<std::uint8_t, 4> header{};
    const std::size_t got = read_some(header.data(), header.size());
    block_type_ = header[0];
    // Bytes after the last block that are too few for a block header end the
    // sound as a terminator would.
    if (block_type_ == kTerminator || got < header.size()) {
        done_ = true;
        return false;
    }
    const std::uint64_t length = le24(header.data() + 1);
    const std::uint64_t body = pos_;
    next_block_ = body + length;
    block_cut_ = next_block_ > size_;

    switch (block_type_) {
        case kSoundData: sound_data(length); break;
        case kContinuation: continuation(); break;
        case kSilence: silence(length, out); return true;
        case kRepeatStart: repeat_start(length); break;
        case kRepeatEnd: repeat_end(); break;
        case kExtended: extended(length); break;
        case kNewSoundData: new_sound_data(body, length); break;
        default: break;  // markers, text and types of later versions carry no sound
    }
    return false;
}

void VocDecoder::read_fields(std::uint8_t* fields, std::size_t count, std::uint64_t length, const char* too_short) {
    if (length < count) fail(too_short);
    if (read_some(fields, count) < count) fail(kCutShort);
}

void VocDecoder::start_sound(Format format, unsigned codec, std::uint64_t data) {
    const auto known = codec_from_number(codec);
    if (!known) fail("unknown codec " + std::to_string(codec));
    if (format.channels < 1 || format.channels > 2)
        fail("unsupported channel count " + std::to_string(format.channels));
    if (format.rate == 0 || format.rate > kMaxRate) fail("unsupported sample rate " + std::to_string(format.rate));
    // Each sound block starts afresh, as the card's driver starts each one
    // with a reference byte; only block 2 carries the state over.
    decoder_.emplace(*known, format.channels);
    partial_.clear();
    format_ = format;
    data_ = data;
    data_end_ = std::min(next_block_, size_);
}

void VocDecoder::sound_data(std::uint64_t length) {
    std::array<std::uint8_t, 2> fields{};
    read_fields(fields.data(), fields.size(), length, "too short for its time constant and codec");
    Format format = sound_data_format(fields.data());
    unsigned codec = fields[1];
    if (extended_) {  // block 8 overrides this block's own time constant and codec
        format = extended_->format;
        codec = extended_->codec;
        extended_.reset();
    }
    start_sound(format, codec, pos_);
}

void VocDecoder::new_sound_data(std::uint64_t body, std::uint64_t length) {
    const bool sox = written_by_sox(body, length);
    std::array<std::uint8_t, 12> fields{};
    read_fields(fields.data(), fields.size(), sox ? fields.size() : length,
                "too short for its rate, sample size, channels and codec");
    if (sox) {
        next_block_ = body + length + 8;
        block_cut_ = false;
    }
    start_sound(new_sound_format(fields.data()), le16(fields.data() + 6), pos_);
}

// sox writes block 9 with a length 8 bytes short, as if its fields took 4
// bytes rather than 12. Such a block ends where a block cannot start (or,
// for a sound of fewer than four samples, inside its own fields), and 8
// bytes later the file or its terminator ends.
bool VocDecoder::written_by_sox(std::uint64_t body, std::uint64_t length) {
    const std::uint64_t stated_end = body + length;
    const std::uint64_t real_end = stated_end + 8;
    if (real_end > size_) return false;
    std::uint8_t last = kTerminator;
    if (real_end != size_ && !(real_end + 1 == size_ && peek(real_end, &last, 1) == 1 && last == kTerminator))
        return false;
    if (length < 12) return true;
    std::array<std::uint8_t, 4> next{};
    if (peek(stated_end, next.data(), next.size()) < next.size() || next[0] == kTerminator) return false;
    return next[0] > kNewSoundData || le24(next.data() + 1) > size_ - stated_end - 4;
}

void VocDecoder::continuation() {
    if (!decoder_) fail("continues no sound");
    data_ = pos_;
    data_end_ = std::min(next_block_, size_);
}

void VocDecoder::silence(std::uint64_t length, Chunk& out) {
    std::array<std::uint8_t, 3> fields{};
    read_fields(fields.data(), fields.size(), length, "too short for its length and time constant");
    const std::size_t frames = le16(fields.data()) + 1;
    out.format = Format{rate_of_time_constant(fields[2]), format_.channels};
    out.samples.assign(frames * out.format.channels, 0);
    out.silence = true;
    if (repeat_) repeat_->sounded = true;
}

void VocDecoder::extended(std::uint64_t length) {
    std::array<std::uint8_t, 4> fields{};
    read_fields(fields.data(), fields.size(), length, "too short for its time constant, codec and mode");
    if (fields[3] > 1) fail("unsupported channel mode " + std::to_string(fields[3]));
    extended_ = Extended{extended_format(fields.data()), fields[2]};
}

void VocDecoder::repeat_start(std::uint64_t length) {
    std::array<std::uint8_t, 2> fields{};
    read_fields(fields.data(), fields.size(), length, "too short for its count");
    if (repeat_) fail("a repeat inside a repeat");
    const unsigned count = le16(fields.data());
    repeat_ = Repeat{next_block_, count, count == kEndless, false};
}

void VocDecoder::repeat_end() {
    if (!repeat_) return;  // an end without a start repeats nothing
    if (repeat_->endless && repeat_->sounded) {
        if (endless_ == EndlessRepeat::Forever) {
            next_block_ = repeat_->body;
            return;
        }
        endless_played_once_ = true;
    } else if (!repeat_->endless && repeat_->more > 0) {
        --repeat_->more;
        next_block_ = repeat_->body;
        return;
    }
    repeat_.reset();
}

bool VocDecoder::decode_piece(Chunk& out) {
    if (piece_.size() < kPieceBytes) piece_.resize(kPieceBytes);
    seek(data_);
    const std::size_t wanted = std::min<std::uint64_t>(data_end_ - data_, kPieceBytes);
    const std::size_t got = read_some(piece_.data(), wanted);
    data_ += got;
    if (got < wanted) {  // the file grew shorter since it was opened
        data_end_ = data_;
        block_cut_ = true;
    }
    out.format = format_;
    out.samples.swap(partial_);
    decoder_->decode(std::span<const std::uint8_t>(piece_.data(), got), out.samples);
    // A frame that the piece's end cuts in two waits for the next piece,
    // so that the channels never swap.
    const std::size_t whole = out.samples.size() - out.samples.size() % format_.channels;
    partial_.assign(out.samples.begin() + static_cast<std::ptrdiff_t>(whole), out.samples.end());
    out.samples.resize(whole);
    if (out.samples.empty()) return false;
    if (repeat_) repeat_->sounded = true;
    return true;
}

}  // namespace klor
