// Writes the sound to a 16-bit PCM WAV file instead of playing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "klor/sound_sink.h"

namespace klor {

class WavWriter : public SoundSink {
public:
    // Creates or truncates the file. Throws OutputError.
    explicit WavWriter(const std::filesystem::path& path);
    ~WavWriter() override;

    void start(Format format) override;
    void play(std::span<const std::int16_t> samples) override;
    void finish() override;

private:
    void write_header();

    std::filesystem::path path_;
    std::ofstream out_;
    std::optional<Format> format_;
    std::uint64_t data_bytes_ = 0;
    std::vector<char> little_endian_;  // the samples as the file stores them
    bool finished_ = false;
};

}  // namespace klor
