// The call site a run-time error report names: the place in the program
// where a mode called the service that failed. Each service operation opens a
// ServiceCall with its caller's source location; only the outermost one
// counts, so a failure deep inside print_items still names the mode's line.
//
// The address is "module:line": the module is a 16-bit number made from the
// source file's name, the offset the line, so the same call gives the same
// address in every build.
#pragma once

#include <cstdint>

namespace klordeck {

// Where a call was written: the file and the line, taken at the call site by
// default arguments through the compiler's __builtin_FILE and __builtin_LINE,
// which every compiler the project builds with has.
class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         unsigned line = __builtin_LINE()) noexcept {
        return SourcePlace(file, line);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    constexpr SourcePlace(const char* file, unsigned line) noexcept : file_(file), line_(line) {}
    const char* file_;
    unsigned line_;
};

struct CallSite {
    uint16_t segment;
    uint16_t offset;
};

CallSite call_site_of(const SourcePlace& where);

class ServiceCall {
public:
    explicit ServiceCall(const SourcePlace& where = SourcePlace::current());
    ~ServiceCall();
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;

private:
    bool outermost_;
};

// The outermost service call under way, if any.
bool service_call_active();
CallSite current_service_call_site();

}  // namespace klordeck
