#include "core/call_site.h"

#include <string_view>

namespace klordeck {

namespace {

bool active = false;
// Only the place is kept: the address is worked out when a report needs it,
// so the many service calls of a long file cost nothing extra.
SourcePlace active_place = SourcePlace::current();

// FNV-1a over the file's base name, folded to 16 bits.
uint16_t module_number(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    uint32_t hash = 2166136261u;
    for (char c : path) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

}  // namespace

CallSite call_site_of(const SourcePlace& where) {
    return CallSite{module_number(where.file_name()), static_cast<uint16_t>(where.line())};
}

ServiceCall::ServiceCall(const SourcePlace& where) : outermost_(!active) {
    if (outermost_) {
        active = true;
        active_place = where;
    }
}

ServiceCall::~ServiceCall() {
    if (outermost_) active = false;
}

bool service_call_active() { return active; }
CallSite current_service_call_site() { return call_site_of(active_place); }

}  // namespace klordeck
