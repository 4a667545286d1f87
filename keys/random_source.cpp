#include "keys/random_source.h"

namespace veltrim {
namespace {

constexpr std::uint32_t kMultiplier = 22695477;

std::uint32_t Step(std::uint32_t state) { return state * kMultiplier + 1; }

}  // namespace

void RandomSource::SeedRandom(std::uint32_t seed) {
    state_ = Step(seed);
    draw_count_ = 0;
}

int RandomSource::NextRandom() {
    state_ = Step(state_);
    ++draw_count_;
    return static_cast<int>((state_ >> 16) & kMaxDraw);
}

int RandomSource::DrawBetween(int low, int high) {
    for (;;) {
        const int value = NextRandom();
        if (value >= low && value <= high) return value;
    }
}

DigitString RandomSource::RandomDigits(int count) {
    DigitString result;
    for (int i = 1; i <= count; ++i) {
        int digit = i == count ? DrawBetween(1, 9) : DrawBetween(0, 9);
        if (i == 1) {
            // The draw above only advanced the generator; the units digit
            // must make the candidate odd and prime to 5.
            do {
                digit = DrawBetween(0, 9);
            } while (digit % 2 == 0 || digit == 5);
        }
        result += static_cast<char>('0' + digit);
    }
    return result;
}

}  // namespace veltrim
