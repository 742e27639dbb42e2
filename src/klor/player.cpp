#include "klor/player.h"

#include <memory>
#include <ostream>

#include "klor/ao_sink.h"
#include "klor/sound_file.h"
#include "klor/voc_decoder.h"
#include "klor/wav_writer.h"

namespace klor {
namespace {

std::unique_ptr<SoundSink> make_sink(const Options& options) {
    if (!options.wav_path.empty()) return std::make_unique<WavWriter>(options.wav_path);
    return std::make_unique<AoSink>(options.driver);
}

// `started` runs once the first piece is playing, so "Playing" is never
// printed for a sound that no device took.
template <typename Started>
void decode_into(VocDecoder& decoder, SoundSink& sink, Started started) {
    Chunk chunk;
    bool first = true;
    while (decoder.next(chunk)) {
        sink.play(chunk);
        if (first) started();
        first = false;
    }
    sink.finish();
}

}  // namespace

void play_voc(std::span<const std::uint8_t> file, SoundSink& sink) {
    VocDecoder decoder(file);
    decode_into(decoder, sink, [] {});
}

int run(const Options& options, std::ostream& out, std::ostream& err) {
    const auto path = find_sound_file(options.name);
    if (!path) {
        err << "klor: " << options.name << ": no such sound file (looked for " << options.name << ".VOC)\n";
        return kNoSuchFile;
    }
    const std::string shown = path->string();
    try {
        const auto bytes = read_sound_file(*path);
        VocDecoder decoder(bytes);
        // The sink lives inside the try block, so the device is closed (and the
        // drivers' stderr given back) before any message is printed.
        auto sink = make_sink(options);
        decode_into(decoder, *sink, [&] {
            if (options.quiet) return;
            if (options.wav_path.empty()) out << "Playing " << shown << "\n";
            else out << "Writing " << shown << " to " << options.wav_path << "\n";
            out.flush();
        });
    } catch (const FileError& e) {
        err << "klor: " << shown << ": " << e.what() << "\n";
        return kNoSuchFile;
    } catch (const VocError& e) {
        err << "klor: " << shown << ": " << e.what() << "\n";
        return kBadVoc;
    } catch (const OutputError& e) {
        err << "klor: " << e.what() << "\n";
        return kNoOutput;
    }
    return kPlayed;
}

}  // namespace klor
