// The locale's character set through the C library's converters (iconv).
// The program runs in the "C" locale; the user's is looked at only to learn
// its set.
#include "platform/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <optional>

namespace platform {

namespace {

constexpr char kUtf8[] = "UTF-8";
constexpr char kAscii[] = "ANSI_X3.4-1968";  // what the C library calls the "C" locale's set
constexpr std::size_t kLongestCharacter = 16;

std::string user_codeset() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    std::string codeset = kAscii;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* found = nl_langinfo(CODESET);
        if (found != nullptr && *found != '\0') codeset = found;
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return codeset;
}

const std::string& codeset() {
    static const std::string found = user_codeset();
    return found;
}

bool is_utf8(const std::string& name) { return name == kUtf8 || name == "utf8"; }

// A converter between two sets, closed with its owner.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts what it can of in; in keeps what is left, out gets the rest.
    // Gives errno of the stop (0 at the end of in).
    int convert(std::string& in, std::string& out) {
        char* in_at = in.data();
        std::size_t in_left = in.size();
        int stop = 0;
        while (in_left > 0) {
            char buffer[256];
            char* out_at = buffer;
            std::size_t out_left = sizeof buffer;
            const std::size_t done = iconv(cd_, &in_at, &in_left, &out_at, &out_left);
            out.append(buffer, std::size_t(out_at - buffer));
            if (done != std::size_t(-1)) continue;
            if (errno == E2BIG) continue;
            stop = errno;
            break;
        }
        in.erase(0, in.size() - in_left);
        return stop;
    }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

}  // namespace

GlyphTable locale_glyph_table() {
    if (is_utf8(codeset())) return cp437_glyph_table(utf8_of);
    Converter to_locale(codeset().c_str(), kUtf8);
    if (codeset() == kAscii || !to_locale.ok()) return cp437_glyph_table(ascii_of);
    return cp437_glyph_table([&to_locale](char32_t code) -> std::optional<std::string> {
        std::string in = *utf8_of(code);
        std::string out;
        to_locale.reset();
        if (to_locale.convert(in, out) != 0 || !in.empty()) return std::nullopt;
        return out;
    });
}

std::string terminal_input_as_utf8(std::string_view bytes) {
    // The "C" locale's terminal is read as UTF-8, as most terminals send.
    if (is_utf8(codeset()) || codeset() == kAscii) return std::string(bytes);
    static Converter from_locale(kUtf8, codeset().c_str());
    static std::string incomplete;
    if (!from_locale.ok()) return std::string(bytes);
    incomplete.append(bytes);
    std::string out;
    for (;;) {
        const int stop = from_locale.convert(incomplete, out);
        if (stop == EILSEQ) {
            incomplete.erase(0, 1);
            continue;
        }
        if (stop == EINVAL && incomplete.size() > kLongestCharacter) incomplete.clear();
        return out;
    }
}

}  // namespace platform
