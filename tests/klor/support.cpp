/*
 * Builds VOC files in memory, has them decoded in process or played by the real binary, and hands
 * the resulting samples back for comparison. Builder calls append to one byte vector in call
 * order, so that order is the file's block order. Shell runs pass their output and exit status
 * through temporary files in the given folder, and sox's reading of a WAV comes back through a raw
 * file beside it.
 */
#include "klor/support.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

namespace klor::test {
namespace fs = std::filesystem;
namespace {

// Appends the low `size` bytes of `value`, lowest first, and drops higher bits: 300 in two bytes
// becomes 0x2C, 0x01.
void put(Bytes& b, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Nothing is special to the shell inside single quotes except the quote itself, so each one closes
// the string, adds an escaped quote and reopens it.
std::string quote(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

Voc::Voc(unsigned version) {
    const std::string signature = "Creative Voice File\x1A";
    bytes_.assign(signature.begin(), signature.end());
    put(bytes_, 26, 2);
    put(bytes_, version, 2);
    // The check word for version 0x010A is 0xFEF5 + 0x1234, cut to 16 bits: 0x1129. It completes
    // the 26 bytes announced above, so the first block follows directly.
    put(bytes_, (~version + 0x1234u) & 0xFFFF, 2);
}

Voc& Voc::block(unsigned type, const Bytes& body) {
    bytes_.push_back(static_cast<std::uint8_t>(type));
    // The length field holds at most 0xFFFFFF; a longer body would be appended whole under a
    // truncated length.
    put(bytes_, body.size(), 3);
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return *this;
}

Voc& Voc::sound(unsigned time_constant, unsigned codec, const Bytes& data) {
    Bytes body{std::uint8_t(time_constant), std::uint8_t(codec)};
    body.insert(body.end(), data.begin(), data.end());
    return block(1, body);
}

Voc& Voc::silence(unsigned frames, unsigned time_constant) {
    Bytes body;
    // Stored as one less than the length, so `frames` runs from 1 to 65536; 0 would wrap to the
    // longest silence.
    put(body, frames - 1, 2);
    body.push_back(static_cast<std::uint8_t>(time_constant));
    return block(3, body);
}

Voc& Voc::extended(unsigned rate, unsigned channels, unsigned codec) {
    Bytes body;
    // 16000 Hz stereo gives 65536 - 256000000 / 32000 = 57536. Channels times rate must be at
    // least 3907, or the quotient exceeds 65536 and the result wraps.
    put(body, 65536 - 256000000 / (channels * rate), 2);
    body.push_back(static_cast<std::uint8_t>(codec));
    body.push_back(static_cast<std::uint8_t>(channels - 1));
    return block(8, body);
}

Voc& Voc::new_sound(std::uint32_t rate, unsigned bits, unsigned channels, unsigned codec, const Bytes& data) {
    Bytes body;
    put(body, rate, 4);
    body.push_back(static_cast<std::uint8_t>(bits));
    body.push_back(static_cast<std::uint8_t>(channels));
    put(body, codec, 2);
    // These four bytes bring the fixed fields to 12, the number write_cd_voc adds to its first
    // block length.
    put(body, 0, 4);
    body.insert(body.end(), data.begin(), data.end());
    return block(9, body);
}

Voc& Voc::end() {
    bytes_.push_back(0);
    return *this;
}

Bytes random_bytes(std::size_t count, unsigned seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes with every
    // library.
    std::mt19937 random(seed);
    Bytes b(count);
    for (auto& x : b) x = static_cast<std::uint8_t>(random() & 0xFF);
    return b;
}

Samples sine(double frequency, unsigned rate, std::size_t frames, double amplitude, bool anti_phase) {
    Samples out;
    for (std::size_t n = 0; n < frames; ++n) {
        const auto v = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(n) / rate)));
        out.push_back(v);
        if (anti_phase) out.push_back(static_cast<std::int16_t>(-v));
    }
    return out;
}

Bytes pcm16(const Samples& samples) {
    Bytes bytes;
    for (auto s : samples) {
        bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

std::istringstream stream_of(const Bytes& file) {
    return std::istringstream(std::string(file.begin(), file.end()), std::ios::binary);
}

// The cap is tested before next(), so an endless file stops without decoding an extra chunk.
std::vector<Chunk> decode_all(const Bytes& file, std::size_t max_chunks, EndlessRepeat endless) {
    auto in = stream_of(file);
    VocDecoder decoder(in, endless);
    std::vector<Chunk> chunks;
    Chunk chunk;
    while (chunks.size() < max_chunks && decoder.next(chunk)) chunks.push_back(chunk);
    return chunks;
}

Samples samples_of(const std::vector<Chunk>& chunks) {
    Samples all;
    for (const auto& c : chunks) all.insert(all.end(), c.samples.begin(), c.samples.end());
    return all;
}

// The braces make the redirections cover a whole list such as `ulimit ... && klor`. `folder` must
// be absolute, since the output paths are used after the cd. Runs sharing a folder must not
// overlap: their file names are the same.
Outcome run_shell(const std::string& command, const fs::path& folder) {
    const fs::path out = folder / ".out", err = folder / ".err", status = folder / ".status";
    // The shell writes the command's exit status itself, so no wait-status
    // decoding is needed here; a command killed by a signal leaves 128 + N.
    const std::string line = "cd " + quote(folder.string()) + " && { { " + command + " ; } >" + quote(out.string()) +
                             " 2>" + quote(err.string()) + " </dev/null; echo $? >" + quote(status.string()) + "; }";
    std::system(line.c_str());
    const std::string code = read_file(status);
    Outcome run{code.empty() ? -1 : std::stoi(code), read_file(out), read_file(err)};
    fs::remove(out);
    fs::remove(err);
    fs::remove(status);
    return run;
}

Outcome run_klor(const fs::path& folder, std::initializer_list<std::string> args, const std::string& env) {
    // `env` stays unquoted so that the shell takes it as variable assignments.
    std::string command = env + (env.empty() ? "" : " ") + quote(KLOR_BINARY);
    for (const auto& a : args) command += " " + quote(a);
    return run_shell(command, folder);
}

Samples sox_samples(const fs::path& file) {
    const fs::path raw = file.string() + ".s16";
    const Outcome run =
        run_shell("sox -V1 " + quote(file.string()) + " -t s16 -L " + quote(raw.string()), file.parent_path());
    if (run.status != 0) throw std::runtime_error("sox could not read " + file.string() + ": " + run.err);
    Samples samples = read_s16(raw);
    fs::remove(raw);
    return samples;
}

SoxInfo sox_info(const fs::path& file) {
    const Outcome run = run_shell("soxi -r " + quote(file.string()) + " && soxi -c " + quote(file.string()) +
                                      " && soxi -s " + quote(file.string()),
                                  file.parent_path());
    if (run.status != 0) throw std::runtime_error("soxi could not read " + file.string() + ": " + run.err);
    std::istringstream in(run.out);
    SoxInfo info;
    in >> info.rate >> info.channels >> info.frames;
    return info;
}

// A run that leaves no readable out.wav throws in sox_info, so its Outcome is not returned.
Wav play_to_wav(const Bytes& voc, const std::string& name) {
    const ScratchFolder dir;
    dir.write(name + ".VOC", voc);
    Wav wav{run_klor(dir.path(), {"-o", "out.wav", name}), {}, {}};
    wav.info = sox_info(dir.path() / "out.wav");
    wav.samples = sox_samples(dir.path() / "out.wav");
    return wav;
}

Bytes read_bytes(const fs::path& file) {
    const std::string bytes = read_file(file);
    return Bytes(bytes.begin(), bytes.end());
}

// The unsigned casts stop a low byte such as 0xFF from sign-extending over the high one. An odd
// last byte is dropped.
Samples read_s16(const fs::path& file) {
    const std::string bytes = read_file(file);
    Samples samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

}  // namespace klor::test
