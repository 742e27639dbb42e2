// A sound device that takes so many samples and then stops the sound, as a
// user's Ctrl-C does: for sounds that would play without end. It keeps the
// format it was started in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "klor/sound_sink.h"

namespace klordeck::testing_support {

struct SoundStopped {};

class StoppingSink : public klor::SoundSink {
public:
    explicit StoppingSink(std::size_t samples) : left_(samples) {}

    void start(klor::Format format) override { format_ = format; }
    void play(std::span<const std::int16_t> samples) override {
        if (samples.size() >= left_) throw SoundStopped{};
        left_ -= samples.size();
    }
    void finish() override {}

    std::optional<klor::Format> format() const { return format_; }

private:
    std::size_t left_;
    std::optional<klor::Format> format_;
};

}  // namespace klordeck::testing_support
