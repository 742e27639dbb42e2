#include "klor/player.h"

#include <memory>
#include <ostream>

#include "klor/ao_sink.h"
#include "klor/convert.h"
#include "klor/pulse_sink.h"
#include "klor/shown.h"
#include "klor/sound_file.h"
#include "klor/wav_writer.h"

namespace klor {
namespace {

// The pulse output, named or libao's default, goes through libpulse's own
// simple API, which keeps a buffer fit for a file player.
std::unique_ptr<SoundSink> make_sink(const Options& options) {
    if (!options.wav_path.empty()) return std::make_unique<WavWriter>(options.wav_path);
    if (options.driver == "pulse") return std::make_unique<PulseSink>();
    auto ao = std::make_unique<AoSink>(options.driver);
    if (options.driver.empty() && ao->driver_name() == "pulse") return std::make_unique<PulseSink>();
    return ao;
}

// `started` runs once the sink has taken sound, so "Playing" is never
// printed for a sound that no device took.
void decode_into(VocDecoder& decoder, FormatConverter& converter, const std::function<void()>& started) {
    Chunk chunk;
    bool announced = false;
    while (decoder.next(chunk)) {
        converter.play(chunk);
        if (announced || !converter.started()) continue;
        announced = true;
        started();
    }
}

}  // namespace

Played play_voc(std::istream& file, SoundSink& sink, EndlessRepeat endless, const std::function<void()>& started) {
    VocDecoder decoder(file, endless);
    FormatConverter converter(sink);
    // Damage found mid-way still lets the sound before it be heard in full,
    // the converter's last frames included; but the sound is not finished,
    // so a file written from it is not put in place.
    try {
        decode_into(decoder, converter, started);
    } catch (const VocError&) {
        converter.drain();
        throw;
    } catch (const FileError&) {
        converter.drain();
        throw;
    }
    converter.finish();
    return Played{decoder.endless_repeat_played_once()};
}

int run(const Options& options, std::ostream& out, std::ostream& err) {
    const auto path = find_sound_file(options.name);
    if (!path) {
        const std::string name = shown(options.name);
        err << "klor: " << name << ": no such sound file (looked for " << name << ".VOC)\n";
        return kNoSuchFile;
    }
    const std::string file_name = shown(path->string());
    const bool to_file = !options.wav_path.empty();
    const bool to_stdout = options.wav_path == WavWriter::kStandardOutput;
    std::error_code ec;
    if (to_file && !to_stdout && std::filesystem::equivalent(*path, options.wav_path, ec)) {
        err << "klor: " << shown(options.wav_path) << ": is the sound file " << file_name
            << " itself; write the WAV elsewhere\n";
        return kBadUsage;
    }
    // With the WAV on standard output, what klor says goes to standard error.
    std::ostream& said = to_stdout ? err : out;
    Played played;
    try {
        auto in = open_sound_file(*path);
        // The sink lives inside the try block, so the device is closed (and the
        // drivers' stderr given back) before any message is printed.
        auto sink = make_sink(options);
        played = play_voc(in, *sink, to_file ? EndlessRepeat::Once : EndlessRepeat::Forever, [&] {
            if (options.quiet) return;
            if (to_stdout) said << "Writing " << file_name << " to standard output\n";
            else if (to_file) said << "Writing " << file_name << " to " << shown(options.wav_path) << "\n";
            else said << "Playing " << file_name << "\n";
            said.flush();
        });
    } catch (const FileError& e) {
        err << "klor: " << file_name << ": " << e.what() << "\n";
        return kNoSuchFile;
    } catch (const VocError& e) {
        err << "klor: " << file_name << ": " << e.what() << "\n";
        return kBadVoc;
    } catch (const OutputError& e) {
        err << "klor: " << e.what() << "\n";
        return kNoOutput;
    }
    if (played.endless_repeat_once)
        err << "klor: " << file_name << ": the sound repeats endlessly; its repeat is written once\n";
    return kPlayed;
}

}  // namespace klor
