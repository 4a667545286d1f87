// The one place where texts of digit characters meet decimal limbs.  Texts
// are units digit first.  Both directions take linear time: every limb is
// nine characters.
#pragma once

#include "arith/progress.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "arith/natural.h"

namespace veltrim::arith {

// How a character other than '0'-'9' is read.  The digit operations read it
// as the digit zero; the factors of a product (and so the base of a power)
// read ':' as the digit ten, the value its code minus '0' gives.
enum class ColonReading { kZero, kTen };

// The value of the text.
Natural ParseDigits(std::string_view text, ColonReading colon = ColonReading::kZero);

// The digits of n, units first, zero-padded at the high end to at least
// min_length characters.  Zero with min_length 0 gives the empty text.
std::string FormatDigits(const Natural& n, std::size_t min_length);

// Number of decimal digits of n; 0 for zero.
std::size_t DigitCount(const Natural& n);

// The same two directions on written forms (most significant digit first),
// for the calculator, which takes and shows written forms: no text is
// turned around.  `written` holds the digits '0'-'9' only.  Texts of
// millions of digits are read and written in up to `threads` parts
// (kEveryCore: one per core).
Natural ParseWritten(std::string_view written, Threads threads = kEveryCore, Progress* stop = nullptr);
std::string FormatWritten(const Natural& n, std::size_t min_length, Threads threads = kEveryCore,
                          Progress* stop = nullptr);
// FormatWritten(a, min_a) and FormatWritten(b, min_b), the texts made at
// once: a quotient's and a remainder's.  Each text's zero-fill before its
// digits are written runs on one thread, so two large texts are filled on
// two.
std::pair<std::string, std::string> FormatWrittenPair(const Natural& a, std::size_t min_a, const Natural& b,
                                                      std::size_t min_b, Threads threads = kEveryCore,
                                                      Progress* stop = nullptr);

// Value of nine digit characters, units first, eight of them read at once:
// after subtracting '0' from every byte, neighbouring lanes are merged as
// low + 10 * high, then 100, then 10^4.
inline Limb NineDigits(const char* p) {
    static_assert(std::endian::native == std::endian::little, "bytes are read as a little-endian word");
    std::uint64_t x;
    std::memcpy(&x, p, 8);  // byte k is the digit for 10^k
    x -= 0x3030303030303030u;
    x = (x & 0x00FF00FF00FF00FFu) + ((x >> 8) & 0x00FF00FF00FF00FFu) * 10;
    x = (x & 0x0000FFFF0000FFFFu) + ((x >> 16) & 0x0000FFFF0000FFFFu) * 100;
    x = (x & 0xFFFFFFFFu) + (x >> 32) * 10000;
    return static_cast<Limb>(x + static_cast<std::uint64_t>(p[8] - '0') * 100'000'000u);
}

// The nine digits of v < B, units first, two at a time.
inline void NineOut(char* out, Limb v) {
    static constexpr std::array<char, 200> kPairs = [] {  // x < 100: its digits, units first
        std::array<char, 200> pairs{};
        for (int x = 0; x < 100; ++x) {
            pairs[2 * x] = static_cast<char>('0' + x % 10);
            pairs[2 * x + 1] = static_cast<char>('0' + x / 10);
        }
        return pairs;
    }();
    const Limb low = v % 10000, high = v / 10000 % 10000;
    std::memcpy(out, &kPairs[2 * (low % 100)], 2);
    std::memcpy(out + 2, &kPairs[2 * (low / 100)], 2);
    std::memcpy(out + 4, &kPairs[2 * (high % 100)], 2);
    std::memcpy(out + 6, &kPairs[2 * (high / 100)], 2);
    out[8] = static_cast<char>('0' + v / 100'000'000);
}

// For one pass over texts without building numbers: the value of the
// digits index * 9 .. index * 9 + 8 of a text of '0'-'9' (units first;
// positions past its end count as 0), and the writing of the low `count`
// digits of a limb, units first.
inline Limb ReadLimb(std::string_view digits, std::size_t index) {
    const std::size_t start = index * kLimbDigits;
    if (start + kLimbDigits <= digits.size()) return NineDigits(digits.data() + start);
    Limb value = 0;
    for (std::size_t k = std::min(digits.size(), start + kLimbDigits); k-- > start;) {
        value = value * 10 + static_cast<Limb>(digits[k] - '0');
    }
    return value;
}

inline void WriteLimb(char* out, Limb value, std::size_t count) {
    if (count == kLimbDigits) return NineOut(out, value);
    for (std::size_t k = 0; k < count; ++k, value /= 10) out[k] = static_cast<char>('0' + value % 10);
}

}  // namespace veltrim::arith
