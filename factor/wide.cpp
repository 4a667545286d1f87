/*
 * Arithmetic on Wide, eight 64-bit words least significant first: comparison, carrying addition
 * and subtraction through u128, schoolbook multiplication, shifts, division by a word or by a
 * Wide, binary gcd, Newton roots and decimal conversion. The functions build on one another:
 * IntegerRoot uses Multiply, DivRem and DivideSmall, and ToDigits peels 19 decimal digits at a
 * time with DivideSmall. Asserts check that no carry or borrow runs past the top word and that no
 * product is too large.
 */
#include "factor/wide.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace veltrim::factor {

int Wide::Bits() const {
    const int n = Size();
    // Example: 2^64 has Size 2 and a top word of 1, so 64 + 1 = 65 bits.
    return n == 0 ? 0 : 64 * (n - 1) + std::bit_width(w[n - 1]);
}

int Compare(const Wide& a, const Wide& b) {
    // All eight words are compared from the top down, so the first word that differs decides.
    for (int i = kWideWords - 1; i >= 0; --i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

Wide Add(const Wide& a, const Wide& b) {
    Wide r;
    u64 carry = 0;
    for (int i = 0; i < kWideWords; ++i) {
        // Two words plus a carry need at most 65 bits, so bit 64 of the u128 is the next carry.
        const u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<u64>(s);
        carry = static_cast<u64>(s >> 64);
    }
    assert(carry == 0);
    return r;
}

Wide Subtract(const Wide& a, const Wide& b) {
    Wide r;
    u64 borrow = 0;
    for (int i = 0; i < kWideWords; ++i) {
        const u128 d = static_cast<u128>(a.w[i]) - b.w[i] - borrow;
        r.w[i] = static_cast<u64>(d);
        // A negative difference wraps in u128, which sets every bit from 64 up, so the low bit of
        // the high half is the borrow. Example: 0 - 1 leaves a low word of all ones and a borrow
        // of 1.
        borrow = static_cast<u64>(d >> 64) & 1;
    }
    assert(borrow == 0);
    return r;
}

Wide Multiply(const Wide& a, const Wide& b) {
    const int an = a.Size(), bn = b.Size();
    // An an-word by bn-word product needs at most an + bn words; one word over is allowed because
    // the top word may come out zero, which the carry assert below checks.
    assert(an + bn <= kWideWords + 1);
    Wide r;
    for (int i = 0; i < an; ++i) {
        u64 carry = 0;
        for (int j = 0; j < bn && i + j < kWideWords; ++j) {
            const u128 t = static_cast<u128>(a.w[i]) * b.w[j] + r.w[i + j] + carry;
            r.w[i + j] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
        if (i + bn < kWideWords) r.w[i + bn] = carry;
        else assert(carry == 0);
    }
    return r;
}

Wide MultiplySmall(const Wide& a, u64 m) {
    Wide r;
    u64 carry = 0;
    for (int i = 0; i < kWideWords; ++i) {
        const u128 t = static_cast<u128>(a.w[i]) * m + carry;
        r.w[i] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
    assert(carry == 0);
    return r;
}

Wide ShiftRight(const Wide& a, int bits) {
    Wide r;
    // Shifting by 64 is undefined, so the neighbouring word is merged only when rest is nonzero.
    // Example: 70 bits gives words 1 and rest 6. A shift of 512 or more leaves zero.
    const int words = bits / 64, rest = bits % 64;
    for (int i = 0; i + words < kWideWords; ++i) {
        u64 v = a.w[i + words] >> rest;
        if (rest != 0 && i + words + 1 < kWideWords) v |= a.w[i + words + 1] << (64 - rest);
        r.w[i] = v;
    }
    return r;
}

Wide ShiftLeft(const Wide& a, int bits) {
    Wide r;
    const int words = bits / 64, rest = bits % 64;
    for (int i = kWideWords - 1; i >= words; --i) {
        u64 v = a.w[i - words] << rest;
        if (rest != 0 && i - words - 1 >= 0) v |= a.w[i - words - 1] >> (64 - rest);
        r.w[i] = v;
    }
    return r;
}

u64 Remainder(const Wide& a, u64 m) {
    // With m below 2^32 the remainder stays below 2^32, so a remainder shifted up by 32 bits with
    // a half-word ORed in still fits in 64 bits.
    if ((m >> 32) == 0) {
        // Two native 64-bit divisions per word instead of one of 128 bits.
        u64 r = 0;
        for (int i = a.Size() - 1; i >= 0; --i) {
            r = ((r << 32) | (a.w[i] >> 32)) % m;
            r = ((r << 32) | (a.w[i] & 0xFFFFFFFFu)) % m;
        }
        return r;
    }
    u128 r = 0;
    // r < m < 2^64, so r shifted up by 64 bits with the next word ORed in fits in 128 bits.
    for (int i = a.Size() - 1; i >= 0; --i) r = ((r << 64) | a.w[i]) % m;
    return static_cast<u64>(r);
}

Wide DivideSmall(const Wide& a, u64 m, u64* rest) {
    Wide q;
    if ((m >> 32) == 0) {
        u64 r = 0;
        for (int i = a.Size() - 1; i >= 0; --i) {
            const u64 high = (r << 32) | (a.w[i] >> 32);
            const u64 q_high = high / m;
            r = high % m;
            const u64 low = (r << 32) | (a.w[i] & 0xFFFFFFFFu);
            q.w[i] = (q_high << 32) | (low / m);
            r = low % m;
        }
        if (rest != nullptr) *rest = r;
        return q;
    }
    u128 r = 0;
    for (int i = a.Size() - 1; i >= 0; --i) {
        const u128 cur = (r << 64) | a.w[i];
        q.w[i] = static_cast<u64>(cur / m);
        r = cur % m;
    }
    if (rest != nullptr) *rest = static_cast<u64>(r);
    return q;
}

// Knuth's algorithm D on 64-bit words: normalise so that the divisor's top
// bit is set, then estimate each quotient word from the top two words of
// the remainder (at most 2 too large) and correct.
std::pair<Wide, Wide> DivRem(const Wide& a, const Wide& b) {
    assert(!b.IsZero());
    const int bn = b.Size();
    // The quotient estimate below needs a second divisor word, so a one-word divisor goes to
    // DivideSmall.
    if (bn == 1) {
        u64 rest = 0;
        Wide q = DivideSmall(a, b.w[0], &rest);
        return {q, Wide(rest)};
    }
    if (Compare(a, b) < 0) return {Wide(), a};
    // shift is between 0 and 63; when it is 0 the cross-word shift by 64 - shift is skipped, since
    // a shift by 64 is undefined.
    const int shift = std::countl_zero(b.w[bn - 1]);
    const Wide v = ShiftLeft(b, shift);
    // The shifted dividend may need one word more than Wide has.
    std::array<u64, kWideWords + 1> u{};
    for (int i = 0; i < kWideWords; ++i) {
        u[i] |= a.w[i] << shift;
        if (shift != 0) u[i + 1] = a.w[i] >> (64 - shift);
    }
    const int m = a.Size() - bn;  // quotient words 0..m
    Wide q;
    const u64 v1 = v.w[bn - 1], v2 = v.w[bn - 2];
    for (int j = m; j >= 0; --j) {
        const u128 top = (static_cast<u128>(u[j + bn]) << 64) | u[j + bn - 1];
        u128 qhat = top / v1, rhat = top % v1;
        // Once rhat reaches 2^64 the product test can no longer hold, so the correction loop
        // stops.
        while ((qhat >> 64) != 0 || qhat * v2 > ((rhat << 64) | u[j + bn - 2])) {
            --qhat;
            rhat += v1;
            if ((rhat >> 64) != 0) break;
        }
        // u[j .. j + bn] -= qhat * v
        u64 borrow = 0, carry = 0;
        for (int i = 0; i < bn; ++i) {
            const u128 p = qhat * v.w[i] + carry;
            carry = static_cast<u64>(p >> 64);
            const u128 t = static_cast<u128>(u[i + j]) - static_cast<u64>(p) - borrow;
            u[i + j] = static_cast<u64>(t);
            borrow = static_cast<u64>(t >> 64) & 1;
        }
        const u128 t = static_cast<u128>(u[j + bn]) - carry - borrow;
        u[j + bn] = static_cast<u64>(t);
        // A borrow out of the top word means the subtraction went negative.
        if ((t >> 64) != 0) {
            // qhat was one too large: add v back.
            --qhat;
            u64 c = 0;
            for (int i = 0; i < bn; ++i) {
                const u128 sum = static_cast<u128>(u[i + j]) + v.w[i] + c;
                u[i + j] = static_cast<u64>(sum);
                c = static_cast<u64>(sum >> 64);
            }
            u[j + bn] += c;
        }
        q.w[j] = static_cast<u64>(qhat);
    }
    Wide r;
    // The remainder was computed on the normalised numbers and is shifted back down by the same
    // amount.
    for (int i = 0; i < bn; ++i) {
        r.w[i] = u[i] >> shift;
        if (shift != 0) r.w[i] |= u[i + 1] << (64 - shift);
    }
    return {q, r};
}

// Stein's binary algorithm: shifts and subtractions only.
Wide Gcd(Wide a, Wide b) {
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    // Called only on nonzero values, so the scan always finds a nonzero word.
    auto trailing = [](const Wide& x) {
        int i = 0;
        while (x.w[i] == 0) ++i;
        return 64 * i + std::countr_zero(x.w[i]);
    };
    const int za = trailing(a), zb = trailing(b);
    a = ShiftRight(a, za);
    b = ShiftRight(b, zb);
    for (;;) {
        const int c = Compare(a, b);
        if (c == 0) break;
        if (c < 0) std::swap(a, b);
        // Both values are odd here, so their difference is even and nonzero and can be shifted odd
        // again. Example: gcd(12, 18) works on 3 and 9, reaches 3 and returns 3 << 1 = 6.
        a = Subtract(a, b);
        a = ShiftRight(a, trailing(a));
    }
    return ShiftLeft(a, std::min(za, zb));
}

Wide IntegerRoot(const Wide& a, int k) {
    if (a.IsZero()) return a;
    // Newton's iteration from above: x' = ((k-1) x + a / x^(k-1)) / k falls
    // monotonically to the root once x starts above it.
    Wide x = ShiftLeft(Wide(1), a.Bits() / k + 1);
    for (;;) {
        Wide power(1);
        for (int i = 0; i < k - 1; ++i) power = Multiply(power, x);
        const Wide next = DivideSmall(Add(MultiplySmall(x, k - 1), DivRem(a, power).first), k);
        if (Compare(next, x) >= 0) return x;
        x = next;
    }
}

Wide SquareRoot(const Wide& a) { return IntegerRoot(a, 2); }

Wide FromDigits(const DigitString& stored) {
    Wide r;
    // The digits are stored units first, so walking them in reverse is Horner's rule from the top
    // digit. Example: stored "21" gives 12.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        r = Add(MultiplySmall(r, 10), Wide(static_cast<u128>(*it - '0')));
    }
    return r;
}

DigitString ToDigits(const Wide& value) {
    if (value.IsZero()) return "0";
    DigitString out;
    Wide rest = value;
    constexpr u64 kChunk = 10'000'000'000'000'000'000ull;  // 10^19
    while (!rest.IsZero()) {
        u64 piece = 0;
        rest = DivideSmall(rest, kChunk, &piece);
        // Every piece but the top one is padded to 19 digits, zeros included; the top piece stops
        // at its last nonzero digit, so no leading zeros appear. Example: 10^19 gives nineteen
        // zeros and then a 1.
        for (int i = 0; i < 19 && (piece != 0 || !rest.IsZero()); ++i) {
            out.push_back(static_cast<char>('0' + piece % 10));
            piece /= 10;
        }
    }
    return out;
}

u64 GcdWord(u64 a, u64 b) {
    if (a == 0) return b;
    if (b == 0) return a;
    // The common power of two is set aside; the loop keeps a odd and makes b odd on each round
    // before the subtraction.
    const int shift = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    do {
        b >>= std::countr_zero(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

u128 GcdU128(u128 a, u128 b) {
    while (b != 0) {
        // Euclid's remainders shrink the pair until both halves fit in one word, and the binary
        // word gcd finishes.
        if ((a >> 64) == 0 && (b >> 64) == 0) return GcdWord(static_cast<u64>(a), static_cast<u64>(b));
        const u128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

Signed AddSigned(const Signed& a, const Signed& b) {
    // With differing signs the smaller magnitude is taken from the larger, which gives its sign.
    // Equal magnitudes give zero with a's sign.
    if (a.negative == b.negative) return {Add(a.magnitude, b.magnitude), a.negative};
    if (Compare(a.magnitude, b.magnitude) >= 0) return {Subtract(a.magnitude, b.magnitude), a.negative};
    return {Subtract(b.magnitude, a.magnitude), b.negative};
}

}  // namespace veltrim::factor
