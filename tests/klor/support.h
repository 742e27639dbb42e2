// What the player's tests share: VOC files built byte by byte, scratch
// folders, sox as the independent decoder, and the real binary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "klor/sound.h"
#include "klor/voc_decoder.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace klor::test {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// The time constants (256 - 1000000 / rate) of sound and silence blocks at
// two mono rates.
constexpr unsigned k10000Hz = 156;
constexpr unsigned k8000Hz = 131;

// The demo folder as shipped.
inline const std::filesystem::path kExamples = KLOR_EXAMPLES;

// A VOC file, block by block. Without end(), the file stops after the last
// block, which the format allows.
class Voc {
public:
    explicit Voc(unsigned version = 0x010A);
    Voc& block(unsigned type, const Bytes& body);
    Voc& sound(unsigned time_constant, unsigned codec, const Bytes& data);  // block 1
    Voc& more(const Bytes& data) { return block(2, data); }
    Voc& silence(unsigned frames, unsigned time_constant);
    Voc& repeat(unsigned count) { return block(6, {std::uint8_t(count & 0xFF), std::uint8_t(count >> 8)}); }
    Voc& repeat_end() { return block(7, {}); }
    Voc& extended(unsigned rate, unsigned channels, unsigned codec);  // block 8
    Voc& new_sound(std::uint32_t rate, unsigned bits, unsigned channels, unsigned codec, const Bytes& data);
    Voc& end();
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

Bytes random_bytes(std::size_t count, unsigned seed);

// A sine of `frequency` at `rate`, `frames` long; with `anti_phase`, a
// stereo one whose right channel is the left one negated.
Samples sine(double frequency, unsigned rate, std::size_t frames, double amplitude, bool anti_phase = false);
// Samples as 16-bit little-endian PCM, as a VOC block holds them.
Bytes pcm16(const Samples& samples);

// The bytes as a file that the decoder reads.
std::istringstream stream_of(const Bytes& file);

// Every piece of sound the decoder gives, with a cap for endless files.
std::vector<Chunk> decode_all(const Bytes& file, std::size_t max_chunks = 10000,
                              EndlessRepeat endless = EndlessRepeat::Forever);
Samples samples_of(const std::vector<Chunk>& chunks);

using klordeck::testing_support::read_file;
using klordeck::testing_support::ScratchFolder;

// A shell command's exit status and output.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};
Outcome run_shell(const std::string& command, const std::filesystem::path& folder);
// Runs the built klor in `folder` with these arguments (shell-quoted here).
Outcome run_klor(const std::filesystem::path& folder, std::initializer_list<std::string> args,
                 const std::string& env = "");

// sox's reading of a sound file as 16-bit samples, and of a file's length.
Samples sox_samples(const std::filesystem::path& file);
struct SoxInfo {
    unsigned rate = 0;
    unsigned channels = 0;
    std::uint64_t frames = 0;
};
SoxInfo sox_info(const std::filesystem::path& file);

// A VOC file written as `name`.VOC in a scratch folder and played by klor
// into a WAV file there: the run, and the WAV as sox reads it.
struct Wav {
    Outcome run;
    SoxInfo info;
    Samples samples;
};
Wav play_to_wav(const Bytes& voc, const std::string& name);

Bytes read_bytes(const std::filesystem::path& file);
// 16-bit little-endian samples, as sox writes them raw.
Samples read_s16(const std::filesystem::path& file);

}  // namespace klor::test
