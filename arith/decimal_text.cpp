#include "arith/decimal_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace veltrim::arith {
namespace {

// Value of every character code under one reading.
constexpr std::array<Limb, 256> ValueTable(ColonReading colon) {
    std::array<Limb, 256> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<Limb>(c - '0');
    if (colon == ColonReading::kTen) table[':'] = 10;
    return table;
}
constexpr std::array<Limb, 256> kZeroColon = ValueTable(ColonReading::kZero);
constexpr std::array<Limb, 256> kTenColon = ValueTable(ColonReading::kTen);

static_assert(std::endian::native == std::endian::little, "NineDigits reads bytes as a little-endian word");

// Value of nine digit characters, units first, eight of them read at once:
// after subtracting '0' from every byte, neighbouring lanes are merged as
// low + 10 * high, then 100, then 10^4.
Limb NineDigits(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);  // byte k is the digit for 10^k (little-endian)
    x -= 0x3030303030303030u;
    x = (x & 0x00FF00FF00FF00FFu) + ((x >> 8) & 0x00FF00FF00FF00FFu) * 10;
    x = (x & 0x0000FFFF0000FFFFu) + ((x >> 16) & 0x0000FFFF0000FFFFu) * 100;
    x = (x & 0xFFFFFFFFu) + (x >> 32) * 10000;
    return static_cast<Limb>(x + static_cast<std::uint64_t>(p[8] - '0') * 100'000'000u);
}

bool AllDigits(std::string_view text) {
    unsigned char outside = 0;  // no early exit, so that the loop vectorises
    for (char c : text) outside |= static_cast<unsigned char>(static_cast<unsigned char>(c - '0') > 9);
    return outside == 0;
}

}  // namespace

Natural ParseDigits(std::string_view text, ColonReading colon) {
    const std::size_t n = text.size();
    std::vector<Limb> limbs((n + kLimbDigits - 1) / kLimbDigits + 1, 0);
    if (AllDigits(text)) {
        std::size_t i = 0;
        for (; (i + 1) * kLimbDigits <= n; ++i) limbs[i] = NineDigits(text.data() + i * kLimbDigits);
        Limb top = 0;
        for (std::size_t k = n; k-- > i * kLimbDigits;) top = top * 10 + static_cast<Limb>(text[k] - '0');
        limbs[i] = top;
        return Natural(std::move(limbs));
    }
    const std::array<Limb, 256>& value = colon == ColonReading::kTen ? kTenColon : kZeroColon;
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    // With ':' read as ten a limb may reach 10/9 (B - 1) before its carry
    // moves up; Wide holds that, and one pass brings every limb below B.
    Wide carry = 0;
    for (std::size_t i = 0; i * kLimbDigits < n; ++i) {
        const std::size_t start = i * kLimbDigits;
        const std::size_t end = std::min(n, start + kLimbDigits);
        Wide v = 0;
        for (std::size_t k = end; k-- > start;) v = v * 10 + value[chars[k]];
        v += carry;
        limbs[i] = static_cast<Limb>(v % kBase);
        carry = v / kBase;
    }
    limbs.back() = static_cast<Limb>(carry);
    return Natural(std::move(limbs));
}

std::size_t DigitCount(const Natural& n) {
    if (n.IsZero()) return 0;
    std::size_t count = (n.size() - 1) * kLimbDigits;
    for (Limb top = n.limbs().back(); top != 0; top /= 10) ++count;
    return count;
}

std::string FormatDigits(const Natural& n, std::size_t min_length) {
    // kPairs[2x], kPairs[2x + 1]: the digits of x < 100, units first.
    static constexpr auto kPairs = [] {
        std::array<char, 200> pairs{};
        for (int x = 0; x < 100; ++x) {
            pairs[2 * x] = static_cast<char>('0' + x % 10);
            pairs[2 * x + 1] = static_cast<char>('0' + x / 10);
        }
        return pairs;
    }();
    const std::size_t digits = DigitCount(n);
    std::string text(std::max(digits, min_length), '0');
    const std::vector<Limb>& limbs = n.limbs();
    char* out = text.data();
    for (std::size_t i = 0; i + 1 < limbs.size(); ++i, out += kLimbDigits) {
        const Limb v = limbs[i], low = v % 10000, high = v / 10000 % 10000;
        std::memcpy(out, &kPairs[2 * (low % 100)], 2);
        std::memcpy(out + 2, &kPairs[2 * (low / 100)], 2);
        std::memcpy(out + 4, &kPairs[2 * (high % 100)], 2);
        std::memcpy(out + 6, &kPairs[2 * (high / 100)], 2);
        out[8] = static_cast<char>('0' + v / 100'000'000);
    }
    if (!limbs.empty()) {
        for (Limb v = limbs.back(); v != 0; v /= 10) *out++ = static_cast<char>('0' + v % 10);
    }
    return text;
}

}  // namespace veltrim::arith
