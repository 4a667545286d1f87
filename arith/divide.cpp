// Division of decimal-limb numbers.
//
// Both methods work on a normalised divisor v (top limb at least B / 2),
// reached by multiplying dividend and divisor by d = floor(B / (top + 1));
// the remainder is divided by d at the end, exactly.
//
// Schoolbook: Knuth, TAOCP vol. 2, 4.3.1, algorithm D, in base B.  O(qn * n).
// Reciprocal: X = floor(B^2n / v) by Newton's iteration on the top half
// (see reciprocal()), then each block of up to n quotient limbs is the top of
// (top limbs of the window) * X, short by at most a few units and mended by
// subtracting v.  O(M(n)) per block, M the cost of a product.
// Tested: q * b + r == a and r < b at every size class against schoolbook
// (tests/arith/limbs_test.cpp).
#include "arith/divide.h"

#include <algorithm>
#include <cassert>

#include "arith/multiply.h"

namespace veltrim::arith {
namespace {

[[maybe_unused]] bool is_normalized(const Limb* vp, std::size_t n) { return n >= 1 && vp[n - 1] >= kBase / 2; }

// Algorithm D: u has un limbs, its top n limbs are below v (normalised,
// n >= 2).  Writes un - n quotient limbs; u keeps the remainder in its low n
// limbs and zeros above.
void schoolbook_normalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n) {
    assert(n >= 2 && un >= n && is_normalized(vp, n));
    const Wide v1 = vp[n - 1], v2 = vp[n - 2];
    const double inverse = 1.0 / static_cast<double>(v1);  // as in divrem_1
    for (std::size_t j = un - n; j-- > 0;) {
        // D3: estimate the quotient limb from the top two limbs, at most 2 too large.
        const Wide top = Wide{up[j + n]} * kBase + up[j + n - 1];
        Wide qhat = static_cast<Wide>(static_cast<double>(top) * inverse);
        std::int64_t rest = static_cast<std::int64_t>(top - qhat * v1);
        if (rest < 0) {
            --qhat;
            rest += static_cast<std::int64_t>(v1);
        } else if (rest >= static_cast<std::int64_t>(v1)) {
            ++qhat;
            rest -= static_cast<std::int64_t>(v1);
        }
        Wide rhat = static_cast<Wide>(rest);
        while (qhat >= kBase || qhat * v2 > rhat * kBase + up[j + n - 2]) {
            --qhat;
            rhat += v1;
            if (rhat >= kBase) break;
        }
        // D4-D6: subtract, and add back once when the estimate was one too large.
        const Limb borrow = submul_1(up + j, vp, n, static_cast<Limb>(qhat));
        if (up[j + n] < borrow) {
            up[j + n] = up[j + n] + kBase - borrow;  // now the negative remainder's top limb
            --qhat;
            const Limb carry = add_n(up + j, up + j, vp, n);
            up[j + n] = (up[j + n] + carry) % kBase;
        } else {
            up[j + n] -= borrow;
        }
        assert(up[j + n] == 0);
        qp[j] = static_cast<Limb>(qhat);
    }
}

// Quotient limbs per block of block_normalized.
constexpr std::size_t kQuotientBlock = 16;

// Same contract as schoolbook_normalized, with most of the work in products:
// each block of s quotient limbs is estimated by schoolbook from the top
// 2s + 1 limbs of the window and the top s + 1 limbs of v, plus one, and
// the window then loses q * v in one product.  Why the estimate is at most
// 2 short and never over: with vt the top t = s + 1 limbs of v and wt the
// top s + t limbs of the window w, wt / (vt + 1) <= w / v, and the gap is
// below 1 + 2 B^(s-t) < 2.
void block_normalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n) {
    constexpr std::size_t s_max = kQuotientBlock, t = kQuotientBlock + 1;
    if (n <= t) return schoolbook_normalized(qp, up, un, vp, n);
    std::vector<Limb> vt(vp + n - t, vp + n), wt(s_max + t), qv(s_max + n);
    if (add_1(vt.data(), vt.data(), t, 1) != 0) return schoolbook_normalized(qp, up, un, vp, n);
    for (std::size_t pos = un - n; pos > 0;) {
        const std::size_t s = std::min(s_max, pos);
        Limb* w = up + pos - s;  // the window: n + s limbs, its top n below v
        Limb* q = qp + pos - s;
        std::copy(w + n - t, w + n + s, wt.begin());
        schoolbook_normalized(q, wt.data(), s + t, vt.data(), t);
        const std::size_t qn = normalized_size(q, s);
        if (qn > 0) {
            mul(qv.data(), q, qn, vp, n);
            const Limb borrow = sub(w, w, n + s, qv.data(), qn + n);
            assert(borrow == 0);
            (void)borrow;
        }
        while (normalized_size(w + n, s) != 0 || cmp_n(w, vp, n) >= 0) {
            sub(w, w, n + s, vp, n);
            add_1(q, q, s, 1);
        }
        pos -= s;
    }
}

// Divide-and-conquer division (Burnikel and Ziegler, "Fast recursive
// division", 1998): a 2n-by-n division is two 3h-by-2h divisions (h = n / 2),
// each a recursive 2h-by-h division of the top halves and one h-by-h
// product, mended by adding the divisor back at most twice.  Cost
// 2 D(n/2) + 2 M(n/2).

void dc_3n2n(Limb* qp, Limb* ap, const Limb* bp, std::size_t h);

// a has 2n limbs, its top n below b (n limbs, normalised): q gets n limbs,
// a keeps the remainder in its low n limbs, zeros above.
void dc_2n1n(Limb* qp, Limb* ap, const Limb* bp, std::size_t n) {
    if (n % 2 != 0 || n < 2 * kDivideConquerBase) return block_normalized(qp, ap, 2 * n, bp, n);
    const std::size_t h = n / 2;
    dc_3n2n(qp + h, ap + h, bp, h);  // the top 3h limbs
    dc_3n2n(qp, ap, bp, h);          // the remainder and the low h limbs
}

// a has 3h limbs, its top 2h below b (2h limbs, normalised): q gets h
// limbs, a keeps the remainder in its low 2h limbs, zeros above.
void dc_3n2n(Limb* qp, Limb* ap, const Limb* bp, std::size_t h) {
    const Limb* b1 = bp + h;
    // 1. q, r1 = [a2 a1] / b1.  a2 <= b1 since the top 2h limbs are below b;
    //    when a2 == b1, q = B^h - 1 and r1 = a1 + b1 (below 2 B^h: it may
    //    carry into a[2h]).
    if (cmp_n(ap + 2 * h, b1, h) < 0) {
        dc_2n1n(qp, ap + h, b1, h);
    } else {
        std::fill(qp, qp + h, kBase - 1);
        std::fill(ap + 2 * h, ap + 3 * h, Limb{0});
        ap[2 * h] = add(ap + h, ap + h, h, b1, h);
    }
    // 2. r = r1 * B^h + a0 - q * b0, in a[0, 2h] (2h + 1 limbs).
    const std::size_t qn = normalized_size(qp, h), b0n = normalized_size(bp, h);
    Limb borrow = 0;
    if (qn > 0 && b0n > 0) {
        std::vector<Limb> d(qn + b0n);
        mul(d.data(), qp, qn, bp, b0n);
        borrow = sub(ap, ap, 2 * h + 1, d.data(), qn + b0n);
    }
    // 3. While r is negative (held as r + B^(2h+1)): q - 1, r + b.
    while (borrow != 0) {
        sub_1(qp, qp, h, 1);
        borrow -= add(ap, ap, 2 * h + 1, bp, 2 * h);
    }
    assert(ap[2 * h] == 0);
}

// Same contract as schoolbook_normalized, by blocks of n quotient limbs,
// each a divide-and-conquer 2n-by-n division.  n must be a multiple of a
// power of two that takes its halves down to the base size (see divrem).
void dc_normalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n) {
    std::vector<Limb> window(2 * n), q(n);
    for (std::size_t pos = un - n; pos > 0;) {
        const std::size_t s = std::min(n, pos);
        // The window: n + s limbs with its top n below v, zero-extended to
        // 2n limbs (its top n limbs stay below B^s <= v).
        Limb* w = up + pos - s;
        std::copy(w, w + n + s, window.begin());
        std::fill(window.begin() + n + s, window.end(), Limb{0});
        dc_2n1n(q.data(), window.data(), vp, n);
        std::copy(q.begin(), q.begin() + s, qp + pos - s);
        std::fill(w, w + n + s, Limb{0});
        std::copy(window.begin(), window.begin() + n, w);
        pos -= s;
    }
}

// Adds 1 to q (qn limbs); the quotient never grows past its limbs.
void increment(Limb* qp, std::size_t qn) {
    const Limb carry = add_1(qp, qp, qn, 1);
    assert(carry == 0);
    (void)carry;
}

// True when the wn-limb w is at least v (n limbs, wn >= n).
bool at_least(const Limb* wp, std::size_t wn, const Limb* vp, std::size_t n) {
    if (normalized_size(wp + n, wn - n) != 0) return true;
    return cmp_n(wp, vp, n) >= 0;
}

// The smallest power of two that is at least n.
std::size_t power_of_two_above(std::size_t n) {
    std::size_t t = 4;
    while (t < n) t <<= 1;
    return t;
}

// r = a * b mod (B^t - 1), t a power of two, r of t limbs (B^t - 1 also
// stands for zero).  By the wrapped transform when the operands are large,
// otherwise by the plain product folded onto itself.
void mul_mod_wrapped(Limb* rp, std::size_t t, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    if (std::min(an, bn) >= kNttCutoff && an <= t && bn <= t && t <= kNttMaxLength) {
        return mul_ntt_wrapped(rp, t, ap, an, bp, bn);
    }
    std::vector<Limb> full(an + bn);
    mul(full.data(), ap, an, bp, bn);
    std::fill(rp, rp + t, Limb{0});
    for (std::size_t offset = 0; offset < full.size(); offset += t) {  // B^t == 1
        Limb carry = add(rp, rp, t, full.data() + offset, std::min(t, full.size() - offset));
        while (carry != 0) carry = add_1(rp, rp, t, 1);
    }
}

// r = r - B^j mod (B^t - 1) for j < t.
void sub_power_wrapped(Limb* rp, std::size_t t, std::size_t j) {
    if (sub_1(rp + j, rp + j, t - j, 1) != 0) sub_1(rp, rp, t, 1);  // + B^t - 1
}

// Reads the residue r mod (B^t - 1) of a number d known to lie strictly
// between -(B^t - 1) / 2 and (B^t - 1) / 2: turns r into |d| in place and
// returns whether d < 0.  `small` is a limb count that |d| never reaches
// and that is below t - 1.
bool signed_from_wrapped(Limb* rp, std::size_t t, std::size_t small) {
    if (normalized_size(rp + small, t - small) == 0) return false;
    for (std::size_t i = 0; i < t; ++i) rp[i] = kBase - 1 - rp[i];  // B^t - 1 - r
    return true;
}

std::vector<Limb> approximate_reciprocal(const Limb* vp, std::size_t n);

// Block division with an approximate reciprocal x of v (within a few
// units of floor(B^2n / v)): same contract as schoolbook_normalized.
void reciprocal_normalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n,
                           const std::vector<Limb>& x) {
    const std::size_t t = power_of_two_above(n + 2);
    std::vector<Limb> product, qv(t), r(t);
    for (std::size_t pos = un - n; pos > 0;) {
        const std::size_t s = std::min(n, pos);
        Limb* w = up + pos - s;  // the window: n + s limbs, its top n below v
        // 1. q = floor(top s limbs of w * x / B^n): within a few units of
        //    the true quotient (the dropped low limbs of w add less than 2,
        //    the error of x and the floors a few more).
        Limb* q = qp + pos - s;
        std::fill(q, q + s, Limb{0});
        const std::size_t wtn = normalized_size(w + n, s);
        if (wtn > 0) {
            product.assign(s + n + 1, 0);
            mul(product.data(), w + n, wtn, x.data(), n + 1);
            if (normalized_size(product.data() + n + s, 1) != 0) {
                std::fill(q, q + s, kBase - 1);  // past B^s - 1 only by those units
            } else {
                std::copy(product.begin() + n, product.begin() + n + s, q);
            }
        }
        // 2. r = w - q * v.  |r| is a few v, below B^(n+1), so residues
        //    modulo B^t - 1 determine it, with a transform half the size of
        //    the full product's when q is long.
        std::fill(r.begin(), r.end(), Limb{0});
        for (std::size_t offset = 0; offset < n + s; offset += t) {  // w mod B^t - 1
            Limb carry = add(r.data(), r.data(), t, w + offset, std::min(t, n + s - offset));
            while (carry != 0) carry = add_1(r.data(), r.data(), t, 1);
        }
        const std::size_t qn = normalized_size(q, s);
        if (qn > 0) {
            mul_mod_wrapped(qv.data(), t, q, qn, vp, n);
            if (sub_n(r.data(), r.data(), qv.data(), t) != 0) sub_1(r.data(), r.data(), t, 1);
        }
        bool negative = signed_from_wrapped(r.data(), t, n + 1);
        // 3. Mend the few units: until 0 <= r < v.
        while (negative) {
            sub_1(q, q, s, 1);
            if (at_least(r.data(), t, vp, n)) {
                sub(r.data(), r.data(), t, vp, n);
                negative = normalized_size(r.data(), t) != 0;
            } else {  // -v < r < 0: r + v
                sub_n(r.data(), vp, r.data(), n);  // r < v: only its low n limbs are non-zero
                negative = false;
            }
        }
        while (at_least(r.data(), t, vp, n)) {
            sub(r.data(), r.data(), t, vp, n);
            increment(q, s);
        }
        std::fill(w, w + n + s, Limb{0});
        std::copy(r.begin(), r.begin() + n, w);
        pos -= s;
    }
}

// u = a * d with one more limb, v = b * d normalised.
void normalize(std::vector<Limb>& u, std::vector<Limb>& v, Limb& d, const Limb* ap, std::size_t an,
               const Limb* bp, std::size_t bn) {
    d = kBase / (bp[bn - 1] + 1);
    u.resize(an + 1);
    v.resize(bn);
    u[an] = mul_1(u.data(), ap, an, d);
    const Limb top = mul_1(v.data(), bp, bn, d);
    assert(top == 0 && is_normalized(v.data(), bn));
    (void)top;
}

// Divide-and-conquer on any n: both u and v move up by k zero limbs, so that
// v's size halves evenly down to the base size; the quotient is the same and
// the remainder comes back down.
void dc_padded(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n) {
    std::size_t levels = 0;
    while ((n >> levels) >= 2 * kDivideConquerBase) ++levels;
    const std::size_t unit = std::size_t{1} << levels;
    const std::size_t padded = (n + unit - 1) / unit * unit, k = padded - n;
    if (k == 0) return dc_normalized(qp, up, un, vp, n);
    std::vector<Limb> u2(un + k, 0), v2(padded, 0);
    std::copy(up, up + un, u2.begin() + k);
    std::copy(vp, vp + n, v2.begin() + k);
    dc_normalized(qp, u2.data(), un + k, v2.data(), padded);
    std::copy(u2.begin() + k, u2.end(), up);
}

// The methods on a normalised divisor, by size when kAuto.
void divide_normalized(Method method, Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n) {
    const std::size_t qn = un - n;
    if (method == Method::kAuto) {
        if (n >= kNewtonCutoff && qn >= kNewtonCutoff) {
            method = Method::kReciprocal;
        } else if (n >= kDivideConquerCutoff && qn >= kDivideConquerCutoff) {
            method = Method::kDivideConquer;
        } else {
            method = Method::kBlocks;
        }
    }
    switch (method) {
        case Method::kSchoolbook:
            return schoolbook_normalized(qp, up, un, vp, n);
        case Method::kBlocks:
            return block_normalized(qp, up, un, vp, n);
        case Method::kDivideConquer:
            return dc_padded(qp, up, un, vp, n);
        case Method::kReciprocal:
        case Method::kAuto:
            return reciprocal_normalized(qp, up, un, vp, n, approximate_reciprocal(vp, n));
    }
}

}  // namespace

void divrem_by(Method method, Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    assert(an >= bn && bn >= 1 && bp[bn - 1] != 0);
    if (bn == 1) {
        rp[0] = divrem_1(qp, ap, an, bp[0]);
        return;
    }
    std::vector<Limb> u, v, q(an + 1 - bn);
    Limb d = 1;
    normalize(u, v, d, ap, an, bp, bn);
    divide_normalized(method, q.data(), u.data(), an + 1, v.data(), bn);
    std::copy(q.begin(), q.end(), qp);
    const Limb rest = divrem_1(rp, u.data(), bn, d);
    assert(rest == 0);
    (void)rest;
}

namespace {

// floor(B^2n / v) to within a few units (exact below kNewtonBase).
std::vector<Limb> approximate_reciprocal(const Limb* vp, std::size_t n) {
    assert(is_normalized(vp, n));
    std::vector<Limb> x(n + 1, 0);
    if (n < kNewtonBase || n < 8) {
        std::vector<Limb> u(2 * n + 1, 0);
        u[2 * n] = 1;
        if (n == 1) {
            std::vector<Limb> q(3);
            divrem_1(q.data(), u.data(), 3, vp[0]);
            std::copy(q.begin(), q.begin() + 2, x.begin());
        } else {
            divide_normalized(Method::kAuto, x.data(), u.data(), 2 * n + 1, vp, n);
        }
        return x;
    }
    // Plan:
    // 1. xh ~ B^2h / vh for the top h limbs vh of v, h a little over n / 2,
    //    so that one Newton step leaves an error of a few units: the
    //    relative error of xh * B^(n-h) is below 2 B^(1-h), one step
    //    squares it, and the floors add a few units.
    const std::size_t h = n / 2 + 2;
    const std::vector<Limb> xh = approximate_reciprocal(vp + n - h, h);
    // 2. e = v * xh - B^(n+h).  With vh * xh = B^2h - rh and |rh| a few vh,
    //    |e| < 8 B^n, below B^(n+1): the product modulo B^t - 1, for a
    //    power of two t >= n + 2, determines it.
    const std::size_t t = power_of_two_above(n + 2);
    std::vector<Limb> e(t, 0);
    mul_mod_wrapped(e.data(), t, vp, n, xh.data(), h + 1);
    sub_power_wrapped(e.data(), t, (n + h) % t);
    const bool below = signed_from_wrapped(e.data(), t, n + 1);
    // 3. x = xh * B^(n-h) -+ floor(xh * e / B^2h), one Newton step
    //    x1 = x0 + x0 (B^2n - v x0) / B^2n at this scale.  Only the top
    //    h + 2 limbs of e count: the k = n - h - 1 limbs below add less
    //    than B^(k+1+h+1) / B^2h = B^(n-2h+1) < 1 to the product's top.
    std::copy(xh.begin(), xh.end(), x.begin() + (n - h));
    const std::size_t k = n - h - 1;
    const std::size_t en = normalized_size(e.data() + k, t - k);
    if (en > 0) {
        std::vector<Limb> product(h + 1 + en, 0);
        mul(product.data(), xh.data(), h + 1, e.data() + k, en);
        const std::size_t shift = 2 * h - k;
        if (product.size() > shift) {
            const Limb* corr = product.data() + shift;
            const std::size_t cn = std::min(normalized_size(corr, product.size() - shift), n + 1);
            const Limb c = below ? add(x.data(), x.data(), n + 1, corr, cn) : sub(x.data(), x.data(), n + 1, corr, cn);
            assert(c == 0);
            (void)c;
        }
    }
    return x;
}

}  // namespace

std::vector<Limb> reciprocal(const Limb* vp, std::size_t n) {
    std::vector<Limb> x = approximate_reciprocal(vp, n);
    if (n < kNewtonBase || n < 8) return x;  // already exact
    // Make it exact: with d = |v x - B^2n| (a few v at most, computed
    // modulo B^t - 1 for t >= n + 3), step x until 0 <= B^2n - v x < v.
    const std::size_t t = power_of_two_above(n + 3);
    std::vector<Limb> d(t, 0);
    mul_mod_wrapped(d.data(), t, vp, n, x.data(), normalized_size(x.data(), n + 1));
    sub_power_wrapped(d.data(), t, (2 * n) % t);
    bool over = !signed_from_wrapped(d.data(), t, n + 2) && normalized_size(d.data(), t) != 0;
    while (over) {  // v x > B^2n
        sub_1(x.data(), x.data(), n + 1, 1);
        if (at_least(d.data(), t, vp, n)) {
            sub(d.data(), d.data(), t, vp, n);
            over = normalized_size(d.data(), t) != 0;
        } else {  // d < v: now B^2n - v x = v - d
            std::vector<Limb> rest(vp, vp + n);
            rest.resize(t, 0);
            sub(rest.data(), rest.data(), t, d.data(), n);
            d = rest;
            over = false;
        }
    }
    while (at_least(d.data(), t, vp, n)) {  // B^2n - v x >= v
        sub(d.data(), d.data(), t, vp, n);
        add_1(x.data(), x.data(), n + 1, 1);
    }
    return x;
}

void divrem_schoolbook(Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    divrem_by(Method::kSchoolbook, qp, rp, ap, an, bp, bn);
}

void divrem(Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    divrem_by(Method::kAuto, qp, rp, ap, an, bp, bn);
}

}  // namespace veltrim::arith
