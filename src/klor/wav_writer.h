// Writes the sound to a 16-bit PCM WAV file instead of playing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "klor/sound_sink.h"

namespace klor {

// The file takes the format of the first piece; later pieces in another
// format are converted to it, so the file lasts as long as the sound.
class WavWriter : public SoundSink {
public:
    // Creates or truncates the file. Throws OutputError.
    explicit WavWriter(const std::filesystem::path& path);
    ~WavWriter() override;

    void play(const Chunk& chunk) override;
    void finish() override;

private:
    void write_header();

    std::filesystem::path path_;
    std::ofstream out_;
    std::optional<Format> format_;
    std::uint64_t data_bytes_ = 0;
    double position_ = 0;  // carried by the conversion
    bool finished_ = false;
};

}  // namespace klor
