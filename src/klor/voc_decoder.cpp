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
constexpr std::size_t kPieceBytes = ReadBuffer::kCapacity;
constexpr char kCutShort[] = "its length runs past the end of the file";
// A 24-bit block length that some writers let wrap past 16 MiB.
constexpr std::uint64_t kLengthWrap = std::uint64_t{1} << 24;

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

}  // namespace

VocDecoder::VocDecoder(std::istream& in, EndlessRepeat endless) : file_(in), size_(file_.size()), endless_(endless) {
    std::array<std::uint8_t, kHeaderSize> header{};
    if (file_.read(0, header.data(), header.size()) < header.size() ||
        std::memcmp(header.data(), kSignature, kSignatureSize) != 0)
        throw VocError("not a VOC file (no \"Creative Voice File\" header)");
    // The check word after the version is not looked at: the signature is
    // the test of a VOC file, and other players take files whose check word
    // is wrong.
    const unsigned header_size = le16(header.data() + 20);
    if (header_size < kHeaderSize || header_size > size_)
        throw VocError("not a VOC file (header size " + std::to_string(header_size) + " is out of range)");
    next_block_ = header_size;
}

void VocDecoder::fail(const std::string& what) const {
    throw VocError("block " + std::to_string(block_type_) + " at byte " + std::to_string(block_start_) + ": " + what);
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
    block_start_ = next_block_;
    std::array<std::uint8_t, 4> header{};
    const std::size_t got = file_.read(block_start_, header.data(), header.size());
    block_type_ = header[0];
    // Bytes after the last block that are too few for a block header end the
    // sound as a terminator would.
    if (block_type_ == kTerminator || got < header.size()) {
        done_ = true;
        return false;
    }
    const std::uint64_t length = le24(header.data() + 1);
    const std::uint64_t body = block_start_ + header.size();
    pos_ = body;
    next_block_ = body + length;
    block_cut_ = next_block_ > size_;

    switch (block_type_) {
        case kSoundData: sound_data(body, length); break;
        case kContinuation: continuation(body, length); break;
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
    if (file_.read(pos_, fields, count) < count) fail(kCutShort);
    pos_ += count;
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

void VocDecoder::sound_data(std::uint64_t body, std::uint64_t length) {
    std::array<std::uint8_t, 2> fields{};
    read_fields(fields.data(), fields.size(), length, "too short for its time constant and codec");
    Format format = sound_data_format(fields.data());
    unsigned codec = fields[1];
    if (extended_) {  // block 8 overrides this block's own time constant and codec
        format = extended_->format;
        codec = extended_->codec;
        extended_.reset();
    }
    mend_wrapped_length(body, length, 0);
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
    } else {
        mend_wrapped_length(body, length, 8);  // sox's own shortfall first
        mend_wrapped_length(body, length, 0);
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
    if (real_end > size_ || !ends_the_file(real_end)) return false;
    if (length < 12) return true;
    std::array<std::uint8_t, 4> next{};
    if (file_.peek(stated_end, next.data(), next.size()) < next.size() || next[0] == kTerminator) return false;
    return next[0] > kNewSoundData || le24(next.data() + 1) > size_ - stated_end - 4;
}

// The end of the file, or its last byte when that is a terminator.
bool VocDecoder::ends_the_file(std::uint64_t at) {
    std::uint8_t last = kTerminator;
    return at == size_ || (at + 1 == size_ && file_.peek(at, &last, 1) == 1 && last == kTerminator);
}

// Whether a block can start at `at`: the end of the file, too few bytes for
// a header, a terminator, or a block of a known type that fits in the file
// and is followed by one that could start there too. Two headers in a row
// are seldom made by chance out of sound data.
bool VocDecoder::block_fits_at(std::uint64_t at) {
    for (int look = 0; look < 2; ++look) {
        std::array<std::uint8_t, 4> header{};
        if (at >= size_ || file_.peek(at, header.data(), header.size()) < header.size()) return true;
        if (header[0] == kTerminator) return true;
        if (header[0] > kNewSoundData) return false;
        at += header.size() + le24(header.data() + 1);
        if (at > size_) return false;
    }
    return true;
}

// A sound of more than 16 MiB whose writer let the 24-bit length wrap: its
// stated end starts no block, and the stated length plus a multiple of
// 2^24 (and `shortfall`) ends the file exactly. Anything else stays as it
// is, damage included.
void VocDecoder::mend_wrapped_length(std::uint64_t body, std::uint64_t length, std::uint64_t shortfall) {
    const std::uint64_t stated_end = body + length;
    if (stated_end > size_ || next_block_ != stated_end || block_fits_at(stated_end)) return;
    for (const std::uint64_t end : {size_, size_ - 1}) {
        const std::uint64_t wanted = stated_end + shortfall;
        if (end <= wanted || (end - wanted) % kLengthWrap != 0 || !ends_the_file(end)) continue;
        next_block_ = end;
        block_cut_ = false;
        return;
    }
}

void VocDecoder::continuation(std::uint64_t body, std::uint64_t length) {
    if (!decoder_) fail("continues no sound");
    mend_wrapped_length(body, length, 0);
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
    if (!repeats_.empty()) repeats_.back().sounded = true;
}

void VocDecoder::extended(std::uint64_t length) {
    std::array<std::uint8_t, 4> fields{};
    read_fields(fields.data(), fields.size(), length, "too short for its time constant, codec and mode");
    if (fields[3] > 1) fail("unsupported channel mode " + std::to_string(fields[3]));
    extended_ = Extended{extended_format(fields.data()), fields[2]};
}

// A repeat inside a repeat starts afresh in every pass of the outer one.
void VocDecoder::repeat_start(std::uint64_t length) {
    std::array<std::uint8_t, 2> fields{};
    read_fields(fields.data(), fields.size(), length, "too short for its count");
    if (repeats_.size() >= kMaxRepeatDepth)
        fail("repeats nested more than " + std::to_string(kMaxRepeatDepth) + " deep");
    const unsigned count = le16(fields.data());
    repeats_.push_back(Repeat{next_block_, count, count == kEndless, false});
}

// A body that gave nothing to play, neither sound nor silence, gives
// nothing in a later pass either: its repeat ends at once, counted or
// endless, so that nested counts of such a body do not run for years.
void VocDecoder::repeat_end() {
    if (repeats_.empty()) return;  // an end without a start repeats nothing
    Repeat& repeat = repeats_.back();
    if (!repeat.sounded) return end_repeat();
    if (repeat.endless) {
        if (endless_ == EndlessRepeat::Forever) {
            next_block_ = repeat.body;
            return;
        }
        endless_played_once_ = true;
    } else if (repeat.more > 0) {
        --repeat.more;
        next_block_ = repeat.body;
        return;
    }
    end_repeat();
}

// The sound of an inner repeat is sound of the outer one too.
void VocDecoder::end_repeat() {
    const bool sounded = repeats_.back().sounded;
    repeats_.pop_back();
    if (sounded && !repeats_.empty()) repeats_.back().sounded = true;
}

bool VocDecoder::decode_piece(Chunk& out) {
    const std::size_t wanted = std::min<std::uint64_t>(data_end_ - data_, kPieceBytes);
    const auto piece = file_.view(data_, wanted);
    data_ += piece.size();
    if (piece.size() < wanted) {  // the file grew shorter since it was opened
        data_end_ = data_;
        block_cut_ = true;
    }
    // Sound data, even a byte that only half makes a sample, is sound:
    // the next pass completes the sample.
    if (!piece.empty() && !repeats_.empty()) repeats_.back().sounded = true;
    out.format = format_;
    out.samples.assign(partial_.begin(), partial_.end());  // keeps the piece's room from the last time
    decoder_->decode(piece, out.samples);
    // A frame that the piece's end cuts in two waits for the next piece,
    // so that the channels never swap.
    const std::size_t whole = out.samples.size() - out.samples.size() % format_.channels;
    partial_.assign(out.samples.begin() + static_cast<std::ptrdiff_t>(whole), out.samples.end());
    out.samples.resize(whole);
    return !out.samples.empty();
}

}  // namespace klor
