// Play mode's random source: a 24-bit linear congruential generator seeded
// from the time of day. Play mode keeps its state for the run; it is never
// stored.
#pragma once

#include <cstdint>

namespace klordeck {

// The random state: 24 bits, 050000h at the start of a run.
struct RandomState {
    uint32_t bits = 0x050000;
};

// X / 100 rounded to the nearest single-precision number, where X is the
// time of day in hundredths of a second since midnight.
float time_value_of(int hours, int minutes, int seconds, int hundredths);
// The same for the local clock now.
float time_of_day_value();

// The 16-bit word a seed value gives: bytes 4 and 5 of its double-precision
// form (little-endian order) XOR bytes 6 and 7.
uint16_t seed_word(float t);
// The state keeps its low byte and takes the seed word as its bits 8 to 23.
void seed(RandomState& state, float t);
// Steps the state (x 214013 + 2531011, mod 2^24) and gives state / 2^24,
// from 0 up to but not including 1; exact in single precision.
float next_random_value(RandomState& state);

// floor(v x count) + 1, with the product formed exactly (v and count both
// have 24 significant bits, so double precision holds it).
float pick_line_number(float v, float count);

}  // namespace klordeck
