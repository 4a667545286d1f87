#include "arith/limbs.h"

#include <algorithm>
#include <cassert>
#include <vector>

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
    Limb carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Limb s = ap[i] + bp[i] + carry;  // below 2B, fits a Limb
        carry = s >= kBase;
        rp[i] = carry ? s - kBase : s;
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
        const Limb subtrahend = bp[i] + borrow;
        borrow = ap[i] < subtrahend;
        rp[i] = borrow ? ap[i] + kBase - subtrahend : ap[i] - subtrahend;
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

Limb divrem_1(Limb* qp, const Limb* ap, std::size_t n, Limb d) {
    assert(d != 0);
    Wide r = 0;
    for (std::size_t i = n; i-- > 0;) {
        const Wide t = r * kBase + ap[i];
        qp[i] = static_cast<Limb>(t / d);
        r = t % d;
    }
    return static_cast<Limb>(r);
}

// Column sums are gathered in Wide words and folded back to limbs after
// every kFoldRows rows of b.  Why a column cannot overflow: after a fold it
// holds a limb plus a carry of at most (kFoldRows + 1) * B, and a block adds
// at most kFoldRows products of (B - 1)^2.
namespace {
constexpr std::size_t kFoldRows = 16;
static_assert(kFoldRows * (Wide{kBase - 1} * (kBase - 1)) + (kFoldRows + 2) * Wide{kBase} <
              std::numeric_limits<Wide>::max());
}  // namespace

void mul_basecase(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    assert(an >= bn && bn >= 1);
    Wide stack_columns[256];
    std::vector<Wide> heap_columns;
    Wide* columns = stack_columns;
    if (an + bn > 256) {
        heap_columns.resize(an + bn);
        columns = heap_columns.data();
    }
    std::fill(columns, columns + an + bn, Wide{0});
    for (std::size_t j0 = 0; j0 < bn; j0 += kFoldRows) {
        const std::size_t j1 = std::min(bn, j0 + kFoldRows);
        for (std::size_t j = j0; j < j1; ++j) {
            const Wide m = bp[j];
            Wide* column = columns + j;
            for (std::size_t i = 0; i < an; ++i) column[i] += m * ap[i];
        }
        Wide carry = 0;
        for (std::size_t k = j0; k < an + j1; ++k) {
            const Wide t = columns[k] + carry;
            columns[k] = t % kBase;
            carry = t / kBase;
        }
        if (an + j1 < an + bn) {
            columns[an + j1] += carry;
        } else {
            assert(carry == 0);
        }
    }
    for (std::size_t k = 0; k < an + bn; ++k) rp[k] = static_cast<Limb>(columns[k]);
}

}  // namespace veltrim::arith
