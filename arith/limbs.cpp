#include "arith/limbs.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "arith/arith_internal.h"

namespace veltrim::arith {

std::size_t normalized_size(const Limb* ap, std::size_t n) {
    while (n > 0 && ap[n - 1] == 0) --n;
    return n;
}

int cmp_n(const Limb* ap, const Limb* bp, std::size_t n) {
    for (std::size_t i = n; i-- > 0;) {
        if (ap[i] != bp[i]) return ap[i] < bp[i] ? -1 : 1;
    }
    return 0;
}

Limb add_n(Limb* rp, const Limb* ap, const Limb* bp, std::size_t n) {
    // Branch-free: the carry of random limbs is a coin toss for a predictor.
    Limb carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Limb s = ap[i] + bp[i] + carry;  // below 2B, fits a Limb
        carry = s >= kBase;
        rp[i] = s - (kBase & (0u - carry));
    }
    return carry;
}

Limb add_1(Limb* rp, const Limb* ap, std::size_t n, Limb b) {
    Limb carry = b;
    std::size_t i = 0;
    for (; i < n && carry != 0; ++i) {
        const Limb s = ap[i] + carry;
        carry = s >= kBase;
        rp[i] = carry ? s - kBase : s;
    }
    if (rp != ap) std::copy(ap + i, ap + n, rp + i);
    return carry;
}

Limb add(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    assert(an >= bn);
    const Limb carry = add_n(rp, ap, bp, bn);
    return add_1(rp + bn, ap + bn, an - bn, carry);
}

Limb sub_n(Limb* rp, const Limb* ap, const Limb* bp, std::size_t n) {
    Limb borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t d = std::int64_t{ap[i]} - bp[i] - borrow;
        borrow = static_cast<Limb>(static_cast<std::uint64_t>(d) >> 63);
        rp[i] = static_cast<Limb>(d + (std::int64_t{kBase} & -std::int64_t{borrow}));
    }
    return borrow;
}

Limb sub_1(Limb* rp, const Limb* ap, std::size_t n, Limb b) {
    Limb borrow = b;
    std::size_t i = 0;
    for (; i < n && borrow != 0; ++i) {
        const Limb was = ap[i];
        rp[i] = was < borrow ? was + kBase - borrow : was - borrow;
        borrow = was < borrow;
    }
    if (rp != ap) std::copy(ap + i, ap + n, rp + i);
    return borrow;
}

Limb sub(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    assert(an >= bn);
    const Limb borrow = sub_n(rp, ap, bp, bn);
    return sub_1(rp + bn, ap + bn, an - bn, borrow);
}

Limb mul_1(Limb* rp, const Limb* ap, std::size_t n, Limb m) {
    Wide carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide t = Wide{ap[i]} * m + carry;
        rp[i] = static_cast<Limb>(t % kBase);
        carry = t / kBase;
    }
    return static_cast<Limb>(carry);
}

Limb addmul_1(Limb* rp, const Limb* ap, std::size_t n, Limb m) {
    Wide carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide t = Wide{ap[i]} * m + rp[i] + carry;
        rp[i] = static_cast<Limb>(t % kBase);
        carry = t / kBase;
    }
    return static_cast<Limb>(carry);
}

Limb submul_1(Limb* rp, const Limb* ap, std::size_t n, Limb m) {
    // Each product splits into hi * B + lo on its own; only the small borrow
    // (0 to 2) runs from one limb to the next, so the splits can overlap.
    Wide previous_hi = 0;
    Limb borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide p = Wide{ap[i]} * m;
        const Wide hi = p / kBase;
        const Limb lo = static_cast<Limb>(p - hi * kBase);
        // r - lo - previous_hi - borrow >= -(2B + 1): add B at most three times.
        std::int64_t t = std::int64_t{rp[i]} - lo - static_cast<std::int64_t>(previous_hi) - borrow;
        borrow = 0;
        while (t < 0) {
            t += kBase;
            ++borrow;
        }
        rp[i] = static_cast<Limb>(t);
        previous_hi = hi;
    }
    return static_cast<Limb>(previous_hi + borrow);
}

namespace {

// One step of a division by d < 2^32: t = r B + a for r < d, below d B
// (below 2^63); returns t / d and leaves t mod d in r.  The quotient comes
// from a double reciprocal: t * (1 / d) rounds to within one of t / d (53
// bits against at most 30 of quotient), then the remainder's sign mends
// it.  A hardware division per limb would cost several times more.
inline Wide DivStep(Wide& r, Limb a, Limb d, double inverse) {
    const auto divisor = static_cast<std::int64_t>(d);
    const Wide t = r * kBase + a;
    Wide q = static_cast<Wide>(static_cast<double>(t) * inverse);
    std::int64_t rest = static_cast<std::int64_t>(t - q * d);
    if (rest < 0) {
        --q;
        rest += divisor;
    } else if (rest >= divisor) {
        ++q;
        rest -= divisor;
    }
    r = static_cast<Wide>(rest);
    return q;
}

}  // namespace

Limb divrem_1(Limb* qp, const Limb* ap, std::size_t n, Limb d, Limb r0) {
    assert(d != 0 && r0 < d);
    const double inverse = 1.0 / d;
    Wide r = r0;
    for (std::size_t i = n; i-- > 0;) qp[i] = static_cast<Limb>(DivStep(r, ap[i], d, inverse));
    return static_cast<Limb>(r);
}

Limb pow_base_mod(std::size_t e, Limb d) {
    assert(d != 0 && d <= kBase);
    Wide result = 1 % d, b = kBase % d;  // every product below d^2 <= 10^18
    for (; e != 0; e >>= 1, b = b * b % d) {
        if (e & 1) result = result * b % d;
    }
    return static_cast<Limb>(result);
}

Limb mod_1(const Limb* ap, std::size_t n, Limb d) {
    assert(d != 0);
    // Four runs of the remainder at once, one on each quarter of a (the top
    // one takes the limbs left over): each step waits for the one before it
    // in its own run only, so the four overlap.  Then, with Q = B^quarter,
    // a = ((a3 Q + a2) Q + a1) Q + a0 gives the remainder from theirs.  The
    // steps' quotients go unused.
    const double inverse = 1.0 / d;
    const std::size_t quarter = n / 4;
    Wide r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    for (std::size_t i = n; i-- > 4 * quarter;) DivStep(r3, ap[i], d, inverse);
    for (std::size_t j = quarter; j-- > 0;) {
        DivStep(r0, ap[j], d, inverse);
        DivStep(r1, ap[quarter + j], d, inverse);
        DivStep(r2, ap[2 * quarter + j], d, inverse);
        DivStep(r3, ap[3 * quarter + j], d, inverse);
    }
    const Wide q = pow_base_mod(quarter, d);  // each product below d^2 < 2^60
    return static_cast<Limb>((((r3 * q + r2) % d * q + r1) % d * q + r0) % d);
}

// Column sums are gathered in two Wide words each: the low and the high
// 32 bits of every product (below 10^18 < 2^60) are added separately, so
// that neither sum can overflow for fewer than 2^20 rows and no carry is
// needed until one pass at the end.  Why the last pass fits: with
// lo < 2^52, hi < 2^48 and carry < 2^51,
// (hi mod B) 2^32 + lo + carry < 2^63.
namespace {

// low[j + i] += low half of b[j] a[i], high[j + i] += high half.
VELTRIM_CLONES void AddRows(Wide* low, Wide* high, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    for (std::size_t j = 0; j < bn; ++j) {
        const Wide m = bp[j];
        Wide* l = low + j;
        Wide* h = high + j;
        for (std::size_t i = 0; i < an; ++i) {
            const Wide p = m * ap[i];
            l[i] += p & 0xFFFF'FFFFu;
            h[i] += p >> 32;
        }
    }
}

// columns[j + i] += b[j] * a[i]: up to kThinRows rows, whose sums of
// products (below kThinRows * 10^18) plus a carry still fit one Wide.
constexpr std::size_t kThinRows = 16;
static_assert(kThinRows * (Wide{kBase - 1} * (kBase - 1)) + (kThinRows + 1) * Wide{kBase} <
              std::numeric_limits<Wide>::max());
VELTRIM_CLONES void AddThinRows(Wide* columns, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    for (std::size_t j = 0; j < bn; ++j) {
        const Wide m = bp[j];
        Wide* column = columns + j;
        for (std::size_t i = 0; i < an; ++i) column[i] += m * ap[i];
    }
}

}  // namespace

void mul_basecase(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    assert(an >= bn && bn >= 1 && bn < (std::size_t{1} << 20));
    if (bn <= kThinRows) {  // one Wide per column, one division per column
        Wide stack_columns[512];
        std::vector<Wide> heap_columns;
        Wide* columns = stack_columns;
        if (an + bn > 512) {
            heap_columns.resize(an + bn);
            columns = heap_columns.data();
        }
        std::fill(columns, columns + an + bn, Wide{0});
        AddThinRows(columns, ap, an, bp, bn);
        Wide carry = 0;
        for (std::size_t k = 0; k < an + bn; ++k) {
            const Wide t = columns[k] + carry;
            rp[k] = static_cast<Limb>(t % kBase);
            carry = t / kBase;
        }
        assert(carry == 0);
        return;
    }
    Wide stack_columns[2 * 512];
    std::vector<Wide> heap_columns;
    Wide* low = stack_columns;
    if (an + bn > 512) {
        heap_columns.resize(2 * (an + bn));
        low = heap_columns.data();
    }
    Wide* high = low + (an + bn);
    std::fill(low, low + 2 * (an + bn), Wide{0});
    AddRows(low, high, ap, an, bp, bn);
    Wide carry = 0;
    for (std::size_t k = 0; k < an + bn; ++k) {
        const Wide q = high[k] / kBase;
        const Wide rest = ((high[k] - q * kBase) << 32) + low[k] + carry;
        rp[k] = static_cast<Limb>(rest % kBase);
        carry = (q << 32) + rest / kBase;
    }
    assert(carry == 0);
}

}  // namespace veltrim::arith
