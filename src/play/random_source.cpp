/*
 * Seeds a 24-bit linear congruential generator from the time of day and scales its draws to line
 * numbers counted from 1.
 */
#include "play/random_source.h"

#include <bit>
#include <cmath>

#include "services/time_of_day.h"

namespace klordeck {

namespace {

constexpr uint64_t kMultiplier = 214013;
constexpr uint64_t kIncrement = 2531011;
constexpr uint32_t kStateMask = 0xFFFFFF;  // the state has 24 bits
constexpr float kModulus = 16777216.0f;

}  // namespace

float time_value_of(int hours, int minutes, int seconds, int hundredths) {
    const int x = ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
    // x is below 2^24, so it is exact as a float, and IEEE division rounds the
    // quotient to the nearest float.
    return static_cast<float>(x) / 100.0f;
}

float time_of_day_value() {
    const TimeOfDay now = time_of_day();
    return time_value_of(now.hours, now.minutes, now.seconds, now.hundredths);
}

// Folds the double's upper 32 bits: 1.0 is 0x3FF0000000000000, so 0x0000 ^ 0x3FF0 gives 0x3FF0.
uint16_t seed_word(float t) {
    const auto bits = std::bit_cast<uint64_t>(static_cast<double>(t));
    const auto bytes_4_5 = static_cast<uint16_t>(bits >> 32);
    const auto bytes_6_7 = static_cast<uint16_t>(bits >> 48);
    return static_cast<uint16_t>(bytes_4_5 ^ bytes_6_7);
}

// Replaces the upper 16 bits only; the low 8 carry over from the earlier state.
void seed(RandomState& state, float t) {
    state.bits = (state.bits & 0xFFu) | (static_cast<uint32_t>(seed_word(t)) << 8);
}

// The state fits a float exactly, so the result can be 0 but stays below 1.
float next_random_value(RandomState& state) {
    state.bits = static_cast<uint32_t>((state.bits * kMultiplier + kIncrement) & kStateMask);
    return static_cast<float>(state.bits) / kModulus;
}

float pick_line_number(float v, float count) {
    return static_cast<float>(std::floor(static_cast<double>(v) * static_cast<double>(count)) + 1.0);
}

}  // namespace klordeck
