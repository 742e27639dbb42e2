// Writes the sound to a 16-bit PCM WAV file instead of playing it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "klor/sound_sink.h"
#include "platform/scratch_file.h"

namespace klor {

class WavWriter : public SoundSink {
public:
    // The name that stands for standard output.
    static constexpr char kStandardOutput[] = "-";

    // A file's WAV is written as a new file beside it (beside the file a
    // symbolic link there leads to, so that the link stays a link), which
    // takes its place only at finish(): a run that fails leaves an earlier
    // file as it was. "-" writes to standard output; where that cannot seek
    // (a pipe), the header carries the sizes of a stream of unknown length.
    // Throws OutputError.
    explicit WavWriter(const std::filesystem::path& path);
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void start(Format format) override;
    void play(std::span<const std::int16_t> samples) override;
    void finish() override;

private:
    std::array<char, 44> header(bool streamed) const;
    void rewrite_header();
    void write_bytes(const void* bytes, std::size_t count);
    [[noreturn]] void fail_writing(int error) const;

    std::string name_;  // as messages show it
    platform::ScratchFile scratch_;
    int fd_ = -1;
    bool can_seek_ = false;        // the header can be written again at the end
    std::uint64_t header_at_ = 0;  // where the WAV starts (standard output may be part-way into a file)
    std::optional<Format> format_;
    std::uint64_t data_bytes_ = 0;
    std::vector<char> little_endian_;  // the samples as the file stores them, on a big-endian machine
};

}  // namespace klor
