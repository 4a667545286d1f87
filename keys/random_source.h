// The key creation's own pseudo-random generator and the random odd
// candidates drawn from it.
//
// The arithmetic and the order of the draws are fixed: the same seed always
// gives the same candidates and the same test bases of the prime search, so
// a key can be made again from the clock readings that made it.
#pragma once

#include <cstdint>

#include "arith/digit_string.h"

namespace veltrim {

class RandomSource {
public:
    // The largest value NextRandom returns (15 bits).
    static constexpr int kMaxDraw = 0x7FFF;

    // Sets the state to `seed` and makes one draw whose value is thrown away,
    // so that afterwards the state is seed * 22695477 + 1 (mod 2^32).  Resets
    // draw_count() to 0.
    void SeedRandom(std::uint32_t seed);

    // state = state * 22695477 + 1 (mod 2^32); returns bits 16 to 30 of the
    // new state, a value from 0 to 32767.
    int NextRandom();

    // A random candidate of exactly `count` digits, stored units first:
    // positions are filled from the units up, each by drawing until the value
    // fits (0-9; 1-9 for the top digit).  The units position takes two
    // accepted draws, the first only advancing the generator, the second
    // restricted to 1, 3, 7 or 9, so the candidate is odd and not a multiple
    // of 5.  No value is ever scaled or reduced.  A count of 0 or less gives
    // the empty text.
    DigitString RandomDigits(int count);

    // The draws made since the last SeedRandom (the seeding's own draw not
    // counted).
    std::uint64_t draw_count() const { return draw_count_; }

private:
    // Draws until the value lies in [low, high]; returns it.
    int DrawBetween(int low, int high);

    std::uint32_t state_ = 0;
    std::uint64_t draw_count_ = 0;
};

}  // namespace veltrim
