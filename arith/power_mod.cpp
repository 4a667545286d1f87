#include "arith/power_mod.h"

#include <cassert>
#include <cstdint>
#include <vector>

#include "arith/arith_internal.h"
#include "arith/binary_words.h"
#include "arith/montgomery_kernel.h"

namespace veltrim::arith {
namespace {

// A three-word accumulator for product scanning: (high, middle, low).
struct Accumulator {
    u64 low = 0, middle = 0, high = 0;
    [[gnu::always_inline]] void Add(u64 x, u64 y) {
        const u128 p = static_cast<u128>(x) * y;
        const u128 s = (static_cast<u128>(middle) << 64 | low) + p;
        high += s < p;
        low = static_cast<u64>(s);
        middle = static_cast<u64>(s >> 64);
    }
    [[gnu::always_inline]] void Shift() {
        low = middle;
        middle = high;
        high = 0;
    }
};

// r = a * b * 2^(-64n) mod m for a fixed n = kWords, by product scanning
// with the reduction woven in (column k gathers a[j] b[k-j] and q[j] m[k-j];
// q[k] is chosen so that column k ends in zero).  a, b < m; r may alias a or b.
//
// With kLazy (for 4m < 2^64n) inputs and result may be anything below 2m:
// then (a b + q m) / 2^64n < (4m^2 + 2^64n m) / 2^64n < 2m, and the final
// subtraction is left out.
template <std::size_t kWords, bool kLazy>
[[gnu::always_inline]] inline void MontMulColumns(u64* r, const u64* a, const u64* b, const u64* m, u64 m_inv) {
    constexpr std::size_t n = kWords;
    u64 q[n], out[n];
    Accumulator acc;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < k; ++j) {
            acc.Add(a[j], b[k - j]);
            acc.Add(q[j], m[k - j]);
        }
        acc.Add(a[k], b[0]);
        q[k] = acc.low * m_inv;
        acc.Add(q[k], m[0]);  // the column's low word is now zero
        acc.Shift();
    }
    for (std::size_t k = n; k < 2 * n - 1; ++k) {
        for (std::size_t j = k - n + 1; j < n; ++j) {
            acc.Add(a[j], b[k - j]);
            acc.Add(q[j], m[k - j]);
        }
        out[k - n] = acc.low;
        acc.Shift();
    }
    out[n - 1] = acc.low;
    if constexpr (kLazy) {
        for (std::size_t j = 0; j < n; ++j) r[j] = out[j];
        return;
    }
    SubtractModulusOnce(r, out, acc.middle, m, n);  // (acc.middle, out) < 2m
}

// v = 2 v mod m (v < m, n words).
void DoubleMod(u64* v, const u64* m, std::size_t n) {
    u64 top = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const u64 next = v[j] >> 63;
        v[j] = (v[j] << 1) | top;
        top = next;
    }
    SubtractModulusOnce(v, v, top, m, n);
}

// Window width for a sliding-window power over `bits` exponent bits.
int WindowWidth(std::size_t bits) {
    if (bits < 24) return 1;
    if (bits < 96) return 3;
    if (bits < 320) return 4;
    return 5;
}

// base^e mod m by left-to-right sliding windows in Montgomery form:
// squarings for every bit, one product per window of up to k bits that
// starts and ends with a one bit, from a table of the odd powers below 2^k.
template <std::size_t kWords, bool kLazy = false>
Words MontgomeryPower(const Words& base, std::string_view bits, const Words& m) {
    const std::size_t n = kWords != 0 ? kWords : m.size();
    if (n == 1 && m[0] == 1) return {};
    const u64 m_inv = NegInverse(m[0]);
    // All working words in one block, on the stack for a fixed size: the
    // table of up to 16 odd powers, R^2, b^2, x, one, and MontMul's scratch.
    constexpr std::size_t kSlots = 21;  // 16 + 4 above, then n + 2 words of scratch
    u64 fixed[kWords != 0 ? kWords * kSlots + 2 : 1];
    std::vector<u64> heap;
    u64* storage = fixed;
    if constexpr (kWords == 0) {
        heap.resize(n * kSlots + 2);
        storage = heap.data();
    }
    std::fill(storage, storage + n * kSlots + 2, u64{0});
    u64 *table = storage, *r2 = storage + 16 * n, *square = r2 + n, *x = square + n, *one = x + n, *t = one + n;
    auto mul = [&](u64* r, const u64* a, const u64* b) {
        if constexpr (kWords >= 2) {
            MontMulColumns<kWords, kLazy>(r, a, b, m.data(), m_inv);
        } else {
            MontMul<kWords>(r, a, b, m.data(), n, m_inv, t);
        }
    };
    auto sqr = [&](u64* r) { mul(r, r, r); };
    // R^2 mod m (R = 2^64n): double 1 up to 2^(64n + c), c the odd part of
    // 64n, then square in Montgomery form j times (each squaring takes
    // 2^(64n + e) to 2^(64n + 2e)) until the exponent reaches 128n.
    r2[0] = 1;
    std::size_t offset = 64 * n;
    int squarings = 0;
    while (offset % 2 == 0) {
        offset /= 2;
        ++squarings;
    }
    std::size_t doublings = 64 * n + offset;
    if (n <= 2) {  // 2^64n mod m at once: 2^64n - m, reduced in one 128-bit remainder
        const u128 mm = n == 1 ? m[0] : (static_cast<u128>(m[1]) << 64 | m[0]);
        const u128 wrapped = n == 1 ? static_cast<u128>(0 - m[0]) : 0 - mm;
        const u128 r = wrapped % mm;
        r2[0] = static_cast<u64>(r);
        if (n == 2) r2[1] = static_cast<u64>(r >> 64);
        doublings = offset;
    }
    for (std::size_t i = 0; i < doublings; ++i) DoubleMod(r2, m.data(), n);
    for (int i = 0; i < squarings; ++i) mul(r2, r2, r2);
    // The base and one in Montgomery form, and the odd powers b, b^3, ...
    const int k = WindowWidth(bits.size());
    std::copy(base.begin(), base.end(), table);
    mul(table, table, r2);
    mul(square, table, table);
    for (std::size_t i = 1; i < (std::size_t{1} << (k - 1)); ++i) mul(table + i * n, table + (i - 1) * n, square);
    one[0] = 1;
    mul(x, one, r2);  // R mod m
    for (std::size_t i = 0; i < bits.size();) {
        if (bits[i] != '1') {
            sqr(x);
            ++i;
            continue;
        }
        // The window: bits i .. last, last the final '1' within k bits.
        std::size_t last = i;
        for (std::size_t j = i + 1; j < std::min(bits.size(), i + k); ++j) {
            if (bits[j] == '1') last = j;
        }
        std::size_t value = 0;
        for (std::size_t j = i; j <= last; ++j) {
            value = 2 * value + (bits[j] == '1');
            sqr(x);
        }
        mul(x, x, table + (value / 2) * n);
        i = last + 1;
    }
    mul(x, x, one);  // out of Montgomery form
    if (kLazy) SubtractModulusOnce(x, x, 0, m.data(), n);  // x < 2m
    Words result(x, x + n);
    while (!result.empty() && result.back() == 0) result.pop_back();
    return result;
}

// A fixed word count; below 2^(64n - 2) the products may stay above m
// (lazy reduction, see MontMulColumns).
template <std::size_t kWords>
Natural FixedPower(const Words& base, std::string_view bits, const Words& m) {
    if (m.back() >> 62 == 0) return FromWords(MontgomeryPower<kWords, true>(base, bits, m));
    return FromWords(MontgomeryPower<kWords, false>(base, bits, m));
}

// One-word even modulus: plain 128-bit remainders.
Words WordPower(u64 base, std::string_view bits, u64 m) {
    u64 x = 1 % m;
    for (char bit : bits) {
        x = static_cast<u64>(static_cast<u128>(x) * x % m);
        if (bit == '1') x = static_cast<u64>(static_cast<u128>(x) * base % m);
    }
    return x == 0 ? Words{} : Words{x};
}

// Any modulus, in decimal limbs: a product and a division per step.
Natural DecimalPower(const Natural& base, std::string_view bits, const Natural& m) {
    Natural x = DivRem(Natural::FromWord(1), m).remainder;
    for (char bit : bits) {
        x = DivRem(Multiply(x, x), m).remainder;
        if (bit == '1') x = DivRem(Multiply(x, base), m).remainder;
    }
    return x;
}

}  // namespace

Natural ModularPower(const Natural& base, std::string_view bits, const Natural& modulus) {
    assert(!modulus.IsZero());
    const Natural reduced = Compare(base, modulus) < 0 ? base : DivRem(base, modulus).remainder;
    const Words m = ToWords(modulus);
    if ((m[0] & 1) == 0) {
        if (m.size() == 1) {
            const Words b = ToWords(reduced);
            return FromWords(WordPower(b.empty() ? 0 : b[0], bits, m[0]));
        }
        return DecimalPower(reduced, bits, modulus);
    }
    const Words b = ToWords(reduced);
    switch (m.size()) {  // fixed sizes unroll: the 64-bit and 128-bit paths, and keys up to 1024 bits
        case 1: return FromWords(MontgomeryPower<1>(b, bits, m));
        case 2: return FixedPower<2>(b, bits, m);
        case 3: return FixedPower<3>(b, bits, m);
        case 4: return FixedPower<4>(b, bits, m);
        case 5: return FixedPower<5>(b, bits, m);
        case 6: return FixedPower<6>(b, bits, m);
        case 7: return FixedPower<7>(b, bits, m);
        case 8: return FixedPower<8>(b, bits, m);
        case 9: return FixedPower<9>(b, bits, m);
        case 10: return FixedPower<10>(b, bits, m);
        case 11: return FixedPower<11>(b, bits, m);
        case 12: return FixedPower<12>(b, bits, m);
        case 13: return FixedPower<13>(b, bits, m);
        case 14: return FixedPower<14>(b, bits, m);
        case 15: return FixedPower<15>(b, bits, m);
        case 16: return FixedPower<16>(b, bits, m);
        default: return FromWords(MontgomeryPower<0>(b, bits, m));
    }
}

}  // namespace veltrim::arith
