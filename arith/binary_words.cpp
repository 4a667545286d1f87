#include "arith/binary_words.h"

#include <cassert>
#include <utility>

#include "arith/arith_internal.h"

namespace veltrim::arith {
namespace {

// Below this many limbs the quadratic word conversion is the cheaper way to bits.
constexpr std::size_t kBitSplitCutoff = 60;

void AppendBits(const Natural& n, std::size_t pad_to, std::string& out) {
    const Words w = ToWords(n);
    std::size_t written = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const int bits = i + 1 < w.size() ? 64 : 64 - __builtin_clzll(w[i]);
        for (int b = 0; b < bits; ++b) out += static_cast<char>('0' + ((w[i] >> b) & 1));
        written += bits;
    }
    for (; written < pad_to; ++written) out += '0';
}

// Appends the bits of n (below powers[level + 1], which is powers[level]^2),
// padded with zeros to pad_to bits.  powers[j] = 2^(64 * 2^j).
void SplitBits(const Natural& n, int level, std::size_t pad_to, const std::vector<Natural>& powers,
               std::string& out) {
    if (level < 0 || n.size() < kBitSplitCutoff) return AppendBits(n, pad_to, out);
    const std::size_t low_bits = std::size_t{64} << level;
    NaturalDivision parts = DivRem(n, powers[level]);
    SplitBits(parts.remainder, level - 1, low_bits, powers, out);
    if (parts.quotient.IsZero() && pad_to <= low_bits) return;
    SplitBits(parts.quotient, level - 1, pad_to > low_bits ? pad_to - low_bits : 0, powers, out);
}

}  // namespace

Words ToWords(const Natural& n) {
    Words w;
    const NaturalLimbs& limbs = n.limbs();
    for (std::size_t i = limbs.size(); i-- > 0;) {
        u64 carry = limbs[i];  // w = w * B + limb
        for (u64& word : w) {
            const u128 t = static_cast<u128>(word) * kBase + carry;
            word = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
        if (carry != 0) w.push_back(carry);
    }
    return w;
}

Natural FromWords(const Words& w) {
    Words rest = w;
    NaturalLimbs limbs;
    while (!rest.empty()) {
        u64 r = 0;  // rest = rest / B, r = rest mod B
        for (std::size_t i = rest.size(); i-- > 0;) {
            const u128 t = (static_cast<u128>(r) << 64) | rest[i];
            rest[i] = static_cast<u64>(t / kBase);
            r = static_cast<u64>(t % kBase);
        }
        limbs.push_back(static_cast<Limb>(r));
        while (!rest.empty() && rest.back() == 0) rest.pop_back();
    }
    return Natural(std::move(limbs));
}

std::string BitExpansion(const Natural& n) {
    if (n.IsZero()) return "0";
    // powers[j] = 2^(64 * 2^j), as long as powers[j] <= n.
    std::vector<Natural> powers;
    Natural power = FromWords(Words{0, 1});
    while (Compare(power, n) <= 0) {
        powers.push_back(power);
        power = Multiply(power, power);
    }
    std::string out;
    out.reserve(n.size() * 30);
    SplitBits(n, static_cast<int>(powers.size()) - 1, 0, powers, out);
    return out;
}

}  // namespace veltrim::arith
