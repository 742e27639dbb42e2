// Feeds arbitrary bytes to the streaming VOC reader and the format
// conversion behind it: they may refuse them with a VocError, but must
// never crash, read out of bounds or hand on a broken frame. An endless
// repeat is legal, and a low rate brought to a high one grows many times,
// so the sound is cut off after a bounded number of samples.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "klor/convert.h"
#include "klor/voc_decoder.h"

namespace {

constexpr std::size_t kEnough = 1u << 18;  // samples

struct Enough {};

class CountingSink : public klor::SoundSink {
public:
    void start(klor::Format format) override {
        if (started_ || format.channels < 1 || format.channels > 2 || format.rate == 0) __builtin_trap();
        started_ = true;
        channels_ = format.channels;
    }
    void play(std::span<const std::int16_t> samples) override {
        if (!started_ || samples.size() % channels_ != 0) __builtin_trap();
        samples_ += samples.size();
        if (samples_ > kEnough) throw Enough{};
    }
    void finish() override {}

private:
    bool started_ = false;
    unsigned channels_ = 1;
    std::size_t samples_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    try {
        klor::VocDecoder decoder(in);
        CountingSink sink;
        klor::FormatConverter converter(sink);
        klor::Chunk chunk;
        for (int piece = 0; piece < 256 && decoder.next(chunk); ++piece) {
            if (chunk.format.channels == 0 || chunk.samples.size() % chunk.format.channels != 0) __builtin_trap();
            converter.play(chunk);
        }
        converter.finish();
    } catch (const klor::VocError&) {
    } catch (const klor::OutputError&) {
    } catch (const Enough&) {}
    return 0;
}
