#include "klor/wav_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "klor/shown.h"
#include "platform/write_all.h"

namespace klor {
namespace {

// The RIFF sizes are 32-bit: the data may not grow past this.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu - 36;
constexpr std::size_t kHeaderBytes = 44;
// The sizes of a WAV whose length is not known when its header is written.
constexpr std::uint64_t kStreamSize = 0xFFFFFFFFu;

void put16(std::array<char, kHeaderBytes>& h, std::size_t at, unsigned v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::array<char, kHeaderBytes>& h, std::size_t at, std::uint64_t v) {
    put16(h, at, static_cast<unsigned>(v & 0xFFFF));
    put16(h, at + 2, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

std::string reason(int error) { return std::strerror(error); }

// A signal that ends the run while the WAV is being written (Ctrl-C above
// all) takes the unfinished file with it, and then ends the run as it
// would have: the shell still sees the signal.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
char g_unfinished[4096];
volatile sig_atomic_t g_armed = 0;

extern "C" void remove_unfinished_and_end(int signal_number) {
    if (g_armed) unlink(g_unfinished);
    ::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void remove_on_ending_signals(const std::string& path) {
    if (path.size() >= sizeof g_unfinished) return;  // left for the next run to remove
    std::memcpy(g_unfinished, path.c_str(), path.size() + 1);
    g_armed = 1;
    for (const int s : kEndingSignals) {
        struct sigaction old {};
        sigaction(s, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // ignored (a background job), so it ends nothing
        struct sigaction now {};
        now.sa_handler = remove_unfinished_and_end;
        sigemptyset(&now.sa_mask);
        sigaction(s, &now, nullptr);
    }
}

void keep_on_ending_signals() { g_armed = 0; }

// A regular file opened without O_APPEND: a header written back at the
// start lands there.
bool seekable(int fd, std::uint64_t& at) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int flags = fcntl(fd, F_GETFL);
    const off_t here = lseek(fd, 0, SEEK_CUR);
    if (flags < 0 || (flags & O_APPEND) || here < 0) return false;
    at = static_cast<std::uint64_t>(here);
    return true;
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path) : name_(shown(path.string())) {
    if (path == kStandardOutput) {
        name_ = "standard output";
        fd_ = STDOUT_FILENO;
        can_seek_ = seekable(fd_, header_at_);
        return;
    }
    const std::string target = platform::final_target(path.string());
    // Said at once, rather than when the whole sound has been written.
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) throw OutputError("cannot create " + name_ + ": " + reason(EISDIR));
    if (const int error = platform::create_scratch_file(target, scratch_))
        throw OutputError("cannot create " + name_ + ": " + reason(error));
    fd_ = scratch_.fd;
    can_seek_ = true;
    // A new file without a name goes with the process; one with a private
    // name (where the file system has no nameless files) is removed.
    if (!scratch_.path.empty()) remove_on_ending_signals(scratch_.path);
}

WavWriter::~WavWriter() {
    platform::remove_scratch_file(scratch_);
    keep_on_ending_signals();
}

void WavWriter::fail_writing(int error) const { throw OutputError("cannot write " + name_ + ": " + reason(error)); }

void WavWriter::write_bytes(const void* bytes, std::size_t count) {
    if (const int error = platform::write_all(fd_, std::string_view(static_cast<const char*>(bytes), count)))
        fail_writing(error);
}

// The header with the sizes so far, or those of a stream of unknown length.
std::array<char, kHeaderBytes> WavWriter::header(bool streamed) const {
    const Format f = format_.value_or(Format{8000, 1});
    std::array<char, kHeaderBytes> h{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put32(h, 4, streamed ? kStreamSize : 36 + data_bytes_);
    put32(h, 16, 16);  // fmt chunk size
    put16(h, 20, 1);   // PCM
    put16(h, 22, f.channels);
    put32(h, 24, f.rate);
    put32(h, 28, static_cast<std::uint64_t>(f.rate) * f.channels * 2);
    put16(h, 32, f.channels * 2);
    put16(h, 34, 16);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put32(h, 40, streamed ? kStreamSize : data_bytes_);
    return h;
}

// The last write: the file's offset is free to go back to the header.
void WavWriter::rewrite_header() {
    const auto h = header(false);
    if (lseek(fd_, static_cast<off_t>(header_at_), SEEK_SET) < 0) fail_writing(errno);
    write_bytes(h.data(), h.size());
}

// Where the output can seek, the sizes are written again at the end.
void WavWriter::start(Format format) {
    format_ = format;
    const auto h = header(!can_seek_);
    write_bytes(h.data(), h.size());
}

void WavWriter::play(std::span<const std::int16_t> samples) {
    const std::uint64_t bytes = samples.size_bytes();
    if (data_bytes_ + bytes > kMaxDataBytes) throw OutputError(name_ + ": the sound does not fit in a WAV file");
    if constexpr (std::endian::native == std::endian::little) {
        write_bytes(samples.data(), bytes);  // already as the file stores them
    } else {
        little_endian_.resize(bytes);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto u = static_cast<std::uint16_t>(samples[i]);
            little_endian_[2 * i] = static_cast<char>(u & 0xFF);
            little_endian_[2 * i + 1] = static_cast<char>(u >> 8);
        }
        write_bytes(little_endian_.data(), little_endian_.size());
    }
    data_bytes_ += bytes;
}

void WavWriter::finish() {
    if (!format_) {  // no sound: an empty WAV that plays
        const auto h = header(false);
        write_bytes(h.data(), h.size());
    } else if (can_seek_) {
        rewrite_header();
    }
    if (scratch_.fd < 0) return;
    fd_ = -1;
    const int error = platform::put_scratch_file_in_place(scratch_);
    keep_on_ending_signals();
    if (error) fail_writing(error);
}

}  // namespace klor
