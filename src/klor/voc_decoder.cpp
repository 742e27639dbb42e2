#include "klor/voc_decoder.h"

#include <algorithm>
#include <cstring>
#include <string>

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

std::size_t le16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8u); }
std::size_t le24(std::span<const std::uint8_t> b, std::size_t at) {
    return le16(b, at) | (std::size_t{b[at + 2]} << 16);
}

// Rates are rounded to the nearest hertz, as the time constants that
// writers store are themselves rounded.
std::uint32_t divide_rounded(std::uint32_t dividend, std::uint32_t divisor) {
    return (dividend + divisor / 2) / divisor;
}

std::uint32_t rate_of_time_constant(unsigned time_constant) { return divide_rounded(1'000'000, 256 - time_constant); }

}  // namespace

VocDecoder::VocDecoder(std::span<const std::uint8_t> file) : file_(file) {
    if (file.size() < kHeaderSize || std::memcmp(file.data(), kSignature, kSignatureSize) != 0)
        throw VocError("not a VOC file (no \"Creative Voice File\" header)");
    const std::size_t header_size = le16(file, 20);
    const std::size_t version = le16(file, 22);
    const std::size_t check = le16(file, 24);
    if (check != ((~version + 0x1234u) & 0xFFFFu))
        throw VocError("not a VOC file (the header's check word does not match its version)");
    if (header_size < kHeaderSize || header_size > file.size())
        throw VocError("not a VOC file (header size " + std::to_string(header_size) + " is out of range)");
    next_block_ = header_size;
}

void VocDecoder::fail(const std::string& what) const {
    throw VocError("block " + std::to_string(block_type_) + " at byte " + std::to_string(block_start_) + ": " + what);
}

bool VocDecoder::next(Chunk& out) {
    out.samples.clear();
    for (;;) {
        if (data_ < data_end_) {
            if (decode_piece(out)) return true;
            continue;
        }
        if (next_block_ >= file_.size()) return false;  // the terminator is optional
        if (read_block(out)) return true;
        if (next_block_ > file_.size()) return false;
    }
}

// Reads one block; returns true when it produced sound at once (silence).
bool VocDecoder::read_block(Chunk& out) {
    block_start_ = next_block_;
    block_type_ = file_[block_start_];
    if (block_type_ == kTerminator) {
        next_block_ = file_.size() + 1;
        return false;
    }
    if (file_.size() - block_start_ < 4) fail("the block header is cut short by the end of the file");
    const std::size_t length = le24(file_, block_start_ + 1);
    const std::size_t body = block_start_ + 4;
    if (length > file_.size() - body) fail("its length runs past the end of the file");
    next_block_ = body + length;

    switch (block_type_) {
        case kSoundData: sound_data(body, length); break;
        case kContinuation: continuation(body, length); break;
        case kSilence: silence(body, length, out); return true;
        case kRepeatStart: repeat_start(body, length); break;
        case kRepeatEnd: repeat_end(); break;
        case kExtended: extended(body, length); break;
        case kNewSoundData: new_sound_data(body, length); break;
        default: break;  // markers, text and types of later versions carry no sound
    }
    return false;
}

void VocDecoder::start_sound(Format format, unsigned codec, std::size_t data, std::size_t end) {
    const auto known = codec_from_number(codec);
    if (!known) fail("unknown codec " + std::to_string(codec));
    if (format.channels < 1 || format.channels > 2)
        fail("unsupported channel count " + std::to_string(format.channels));
    if (format.rate == 0 || format.rate > kMaxRate) fail("unsupported sample rate " + std::to_string(format.rate));
    // Each sound block starts afresh, as the card's driver starts each one
    // with a reference byte; only block 2 carries the state over.
    decoder_.emplace(*known, format.channels);
    format_ = format;
    data_ = data;
    data_end_ = end;
}

void VocDecoder::sound_data(std::size_t body, std::size_t length) {
    if (length < 2) fail("too short for its time constant and codec");
    Format format{rate_of_time_constant(file_[body]), 1};
    unsigned codec = file_[body + 1];
    if (extended_) {  // block 8 overrides this block's own time constant and codec
        format = extended_->format;
        codec = extended_->codec;
        extended_.reset();
    }
    start_sound(format, codec, body + 2, body + length);
}

void VocDecoder::new_sound_data(std::size_t body, std::size_t length) {
    if (length < 12) fail("too short for its rate, sample size, channels and codec");
    const auto* p = file_.data() + body;
    const std::uint32_t rate = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    const unsigned channels = p[5];
    const auto codec = static_cast<unsigned>(le16(file_, body + 6));
    if (written_by_sox(body + length)) next_block_ = body + length + 8;
    start_sound(Format{rate, channels}, codec, body + 12, next_block_);
}

// sox writes block 9 with a length 8 bytes short, as if its fields took 4
// bytes rather than 12. Such a block ends where a block cannot start, and 8
// bytes later the file or its terminator ends.
bool VocDecoder::written_by_sox(std::size_t stated_end) const {
    const std::size_t real_end = stated_end + 8;
    if (real_end > file_.size()) return false;
    if (real_end != file_.size() && !(real_end + 1 == file_.size() && file_[real_end] == kTerminator)) return false;
    const std::size_t left = file_.size() - stated_end;
    const unsigned type = file_[stated_end];
    if (type == kTerminator || left < 4) return false;
    return type > kNewSoundData || le24(file_, stated_end + 1) > left - 4;
}

void VocDecoder::continuation(std::size_t body, std::size_t length) {
    if (!decoder_) fail("continues no sound");
    data_ = body;
    data_end_ = body + length;
}

void VocDecoder::silence(std::size_t body, std::size_t length, Chunk& out) {
    if (length < 3) fail("too short for its length and time constant");
    const std::size_t frames = le16(file_, body) + 1;
    // Silence keeps the channels of the sound around it, so that a stereo
    // file does not switch to mono for a pause.
    out.format = Format{rate_of_time_constant(file_[body + 2]), format_.channels};
    out.samples.assign(frames * out.format.channels, 0);
    if (repeat_) repeat_->sounded = true;
}

void VocDecoder::extended(std::size_t body, std::size_t length) {
    if (length < 4) fail("too short for its time constant, codec and mode");
    const auto time_constant = static_cast<unsigned>(le16(file_, body));
    const unsigned channels = file_[body + 3] + 1u;
    if (channels > 2) fail("unsupported channel mode " + std::to_string(file_[body + 3]));
    // The time constant counts the samples of all channels together.
    const auto rate = divide_rounded(256'000'000u, channels * (65536u - time_constant));
    extended_ = Extended{Format{rate, channels}, file_[body + 2]};
}

void VocDecoder::repeat_start(std::size_t body, std::size_t length) {
    if (length < 2) fail("too short for its count");
    if (repeat_) fail("a repeat inside a repeat");
    const auto count = static_cast<unsigned>(le16(file_, body));
    repeat_ = Repeat{next_block_, count, count == kEndless, false};
}

void VocDecoder::repeat_end() {
    if (!repeat_) return;  // an end without a start repeats nothing
    if (repeat_->endless ? repeat_->sounded : repeat_->more > 0) {
        if (!repeat_->endless) --repeat_->more;
        next_block_ = repeat_->body;
        return;
    }
    repeat_.reset();
}

bool VocDecoder::decode_piece(Chunk& out) {
    const std::size_t end = std::min(data_end_, data_ + kPieceBytes);
    out.format = format_;
    decoder_->decode(file_.subspan(data_, end - data_), out.samples);
    data_ = end;
    // A partial frame at the end of a piece is left out rather than letting
    // the channels swap.
    out.samples.resize(out.samples.size() - out.samples.size() % format_.channels);
    if (out.samples.empty()) return false;
    if (repeat_) repeat_->sounded = true;
    return true;
}

}  // namespace klor
