// Division of decimal-limb numbers.
//
// Every method works on a normalised divisor v (top limb at least B / 2),
// reached by multiplying dividend and divisor by d = floor(B / (top + 1));
// the remainder is divided by d at the end, exactly.
//
// Schoolbook: Knuth, TAOCP vol. 2, 4.3.1, algorithm D, in base B.  O(qn * n).
// Blocks: schoolbook on the top limbs estimates 16 quotient limbs at a
// time; one product subtracts them.  Divide-and-conquer: Burnikel and
// Ziegler.  The Newton reciprocal is in reciprocal.cpp.
// Tested: q * b + r == a and r < b at every size class against schoolbook
// (tests/arith/limbs_test.cpp).
#include "arith/divide.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "arith/divide_internal.h"
#include "arith/multiply.h"

namespace veltrim::arith {
namespace {

using detail::IsNormalized;

// Algorithm D: u has un limbs, its top n limbs are below v (normalised,
// n >= 2).  Writes un - n quotient limbs; u keeps the remainder in its low n
// limbs and zeros above.
void SchoolbookNormalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n) {
    assert(n >= 2 && un >= n && IsNormalized(vp, n));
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

// Quotient limbs per block of BlockNormalized.
constexpr std::size_t kQuotientBlock = 16;

// Same contract as SchoolbookNormalized, with most of the work in products:
// each block of s quotient limbs is estimated by schoolbook from the top
// 2s + 1 limbs of the window and the top s + 1 limbs of v, plus one, and
// the window then loses q * v in one product.  Why the estimate is at most
// 2 short and never over: with vt the top t = s + 1 limbs of v and wt the
// top s + t limbs of the window w, wt / (vt + 1) <= w / v, and the gap is
// below 1 + 2 B^(s-t) < 2.
void BlockNormalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n, Threads threads,
                     Progress* stop) {
    constexpr std::size_t s_max = kQuotientBlock, t = kQuotientBlock + 1;
    if (n <= t) return SchoolbookNormalized(qp, up, un, vp, n);
    std::vector<Limb> vt(vp + n - t, vp + n), wt(s_max + t), qv(s_max + n);
    if (add_1(vt.data(), vt.data(), t, 1) != 0) return SchoolbookNormalized(qp, up, un, vp, n);
    for (std::size_t pos = un - n; pos > 0;) {
        PollStop(stop);
        const std::size_t s = std::min(s_max, pos);
        Limb* w = up + pos - s;  // the window: n + s limbs, its top n below v
        Limb* q = qp + pos - s;
        std::copy(w + n - t, w + n + s, wt.begin());
        SchoolbookNormalized(q, wt.data(), s + t, vt.data(), t);
        const std::size_t qn = normalized_size(q, s);
        if (qn > 0) {
            mul(qv.data(), q, qn, vp, n, threads, stop);
            AssertNoCarry(sub(w, w, n + s, qv.data(), qn + n));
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

void Divide3n2n(Limb* qp, Limb* ap, const Limb* bp, std::size_t h, Threads threads, Progress* stop);

// a has 2n limbs, its top n below b (n limbs, normalised): q gets n limbs,
// a keeps the remainder in its low n limbs, zeros above.
void Divide2n1n(Limb* qp, Limb* ap, const Limb* bp, std::size_t n, Threads threads, Progress* stop) {
    if (n % 2 != 0 || n < 2 * kDivideConquerBase) return BlockNormalized(qp, ap, 2 * n, bp, n, threads, stop);
    const std::size_t h = n / 2;
    Divide3n2n(qp + h, ap + h, bp, h, threads, stop);  // the top 3h limbs
    Divide3n2n(qp, ap, bp, h, threads, stop);          // the remainder and the low h limbs
}

// a has 3h limbs, its top 2h below b (2h limbs, normalised): q gets h
// limbs, a keeps the remainder in its low 2h limbs, zeros above.
void Divide3n2n(Limb* qp, Limb* ap, const Limb* bp, std::size_t h, Threads threads, Progress* stop) {
    const Limb* b1 = bp + h;
    // 1. q, r1 = [a2 a1] / b1.  a2 <= b1 since the top 2h limbs are below b;
    //    when a2 == b1, q = B^h - 1 and r1 = a1 + b1 (below 2 B^h: it may
    //    carry into a[2h]).
    if (cmp_n(ap + 2 * h, b1, h) < 0) {
        Divide2n1n(qp, ap + h, b1, h, threads, stop);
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
        mul(d.data(), qp, qn, bp, b0n, threads, stop);
        borrow = sub(ap, ap, 2 * h + 1, d.data(), qn + b0n);
    }
    // 3. While r is negative (held as r + B^(2h+1)): q - 1, r + b.
    while (borrow != 0) {
        sub_1(qp, qp, h, 1);
        borrow -= add(ap, ap, 2 * h + 1, bp, 2 * h);
    }
    assert(ap[2 * h] == 0);
}

// Same contract as SchoolbookNormalized, by blocks of n quotient limbs,
// each a divide-and-conquer 2n-by-n division.  n must be a multiple of a
// power of two that takes its halves down to the base size (see divrem).
void RecursiveNormalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n, Threads threads,
                         Progress* stop) {
    std::vector<Limb> window(2 * n), q(n);
    for (std::size_t pos = un - n; pos > 0;) {
        PollStop(stop);
        const std::size_t s = std::min(n, pos);
        // The window: n + s limbs with its top n below v, zero-extended to
        // 2n limbs (its top n limbs stay below B^s <= v).
        Limb* w = up + pos - s;
        std::copy(w, w + n + s, window.begin());
        std::fill(window.begin() + n + s, window.end(), Limb{0});
        Divide2n1n(q.data(), window.data(), vp, n, threads, stop);
        std::copy(q.begin(), q.begin() + s, qp + pos - s);
        std::fill(w, w + n + s, Limb{0});
        std::copy(window.begin(), window.begin() + n, w);
        pos -= s;
    }
}

// u = a * d with one more limb, v = b * d normalised.
void Normalize(detail::LimbBuffer& u, detail::LimbBuffer& v, Limb& d, const Limb* ap, std::size_t an,
               const Limb* bp, std::size_t bn, Threads threads) {
    d = kBase / (bp[bn - 1] + 1);
    u = detail::ZeroLimbs(an + 1, threads);
    v = detail::ZeroLimbs(bn, threads);
    u[an] = detail::MulLimb(u.data(), ap, an, d, threads);
    AssertNoCarry(detail::MulLimb(v.data(), bp, bn, d, threads));
    assert(IsNormalized(v.data(), bn));
}

// Divide-and-conquer on any n: both u and v move up by k zero limbs, so that
// v's size halves evenly down to the base size; the quotient is the same and
// the remainder comes back down.
void RecursivePadded(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n, Threads threads,
                     Progress* stop) {
    std::size_t levels = 0;
    while ((n >> levels) >= 2 * kDivideConquerBase) ++levels;
    const std::size_t unit = std::size_t{1} << levels;
    const std::size_t padded = (n + unit - 1) / unit * unit, k = padded - n;
    if (k == 0) return RecursiveNormalized(qp, up, un, vp, n, threads, stop);
    std::vector<Limb> u2(un + k, 0), v2(padded, 0);
    std::copy(up, up + un, u2.begin() + k);
    std::copy(vp, vp + n, v2.begin() + k);
    RecursiveNormalized(qp, u2.data(), un + k, v2.data(), padded, threads, stop);
    std::copy(u2.begin() + k, u2.end(), up);
}

}  // namespace

namespace detail {

namespace {

// The threads for a pass over n limbs: one below two parts' worth.
Threads PassThreads(std::size_t n, Threads threads) {
    return threads.Limit(n >= 2 * kZeroGrain ? ResolveThreads(threads.count) : 1);
}

// Runs part(begin, end) -> carry over [0, n) in parts on up to `threads`
// threads, then carries each part's carry out into the limbs above it with
// `carry_in(p, rest, carry)` (add_1 or sub_1 on r[p, p + rest)).  Returns the
// carry out of the top.
template <class Part, class CarryIn>
Limb CarriedPass(Limb* rp, std::size_t n, Threads threads, const Part& part, const CarryIn& carry_in) {
    threads = PassThreads(n, threads);
    if (threads.count <= 1) return part(std::size_t{0}, n);
    const std::size_t parts = std::min<std::size_t>(threads.count * kCarryPartsPerThread, n / kZeroGrain);
    const std::size_t step = (n + parts - 1) / parts;
    std::vector<Limb> carries(parts);
    const Threads used = threads.Limit(static_cast<unsigned>(std::min<std::size_t>(threads.count, parts)));
    ParallelFor(used, parts, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t p = first; p < last; ++p) carries[p] = part(p * step, std::min(n, (p + 1) * step));
    });
    Limb carry = carries[parts - 1];
    for (std::size_t p = 1; p < parts; ++p) {
        if (carries[p - 1] != 0) carry += carry_in(rp + p * step, n - p * step, carries[p - 1]);
    }
    return carry;
}

}  // namespace

void CopyLimbs(Limb* rp, const Limb* ap, std::size_t n, Threads threads) {
    ParallelFor(PassThreads(n, threads), n, kZeroGrain,
                [&](std::size_t first, std::size_t last) { std::copy(ap + first, ap + last, rp + first); });
}

void FillLimbs(Limb* rp, std::size_t n, Limb value, Threads threads) {
    ParallelFor(PassThreads(n, threads), n, kZeroGrain,
                [&](std::size_t first, std::size_t last) { std::fill(rp + first, rp + last, value); });
}

Limb AddLimbs(Limb* rp, const Limb* ap, const Limb* bp, std::size_t n, Threads threads) {
    return CarriedPass(
        rp, n, threads,
        [&](std::size_t first, std::size_t last) { return add_n(rp + first, ap + first, bp + first, last - first); },
        [](Limb* p, std::size_t rest, Limb carry) { return add_1(p, p, rest, carry); });
}

Limb SubLimbs(Limb* rp, const Limb* ap, const Limb* bp, std::size_t n, Threads threads) {
    return CarriedPass(
        rp, n, threads,
        [&](std::size_t first, std::size_t last) { return sub_n(rp + first, ap + first, bp + first, last - first); },
        [](Limb* p, std::size_t rest, Limb borrow) { return sub_1(p, p, rest, borrow); });
}

Limb MulLimb(Limb* rp, const Limb* ap, std::size_t n, Limb m, Threads threads) {
    return CarriedPass(
        rp, n, threads,
        [&](std::size_t first, std::size_t last) { return mul_1(rp + first, ap + first, last - first, m); },
        [](Limb* p, std::size_t rest, Limb carry) { return add_1(p, p, rest, carry); });
}

Limb DivLimb(Limb* qp, const Limb* ap, std::size_t n, Limb d, Threads threads) {
    threads = PassThreads(n, threads);
    if (threads.count <= 1) return divrem_1(qp, ap, n, d);
    const std::size_t parts = std::min<std::size_t>(threads.count, n / kZeroGrain);
    const std::size_t step = (n + parts - 1) / parts;
    const auto part_size = [&](std::size_t p) { return std::min(n, (p + 1) * step) - p * step; };
    // 1. Each part's own value mod d, but the lowest part's (no part needs
    //    it): every part cut into `parts` pieces, all of them at once, then
    //    each part's from its pieces', from the top piece down.
    std::vector<Limb> carried(parts, 0), piece_rest(parts * parts);
    const auto piece = [&](std::size_t p, std::size_t j) {  // [first, last) of piece j of part p
        const std::size_t size = part_size(p), each = (size + parts - 1) / parts;
        return std::pair{p * step + std::min(size, j * each), p * step + std::min(size, (j + 1) * each)};
    };
    ParallelFor(threads.Limit(static_cast<unsigned>(parts)), parts * (parts - 1), 1,
                [&](std::size_t first, std::size_t last) {
                    for (std::size_t k = first + parts; k < last + parts; ++k) {
                        const auto [lo, hi] = piece(k / parts, k % parts);
                        piece_rest[k] = mod_1(ap + lo, hi - lo, d);
                    }
                });
    for (std::size_t p = 1; p < parts; ++p) {
        Wide own = 0;
        for (std::size_t j = parts; j-- > 0;) {
            const auto [lo, hi] = piece(p, j);
            own = (own * pow_base_mod(hi - lo, d) + piece_rest[p * parts + j]) % d;
        }
        carried[p] = static_cast<Limb>(own);
    }
    // 2. The remainder carried into each part from all above it, from the
    //    top down: (carried in above) B^size + (the part's own) mod d.
    Limb above = 0;
    for (std::size_t p = parts; p-- > 1;) {
        const Limb own = carried[p];
        carried[p] = above;
        above = static_cast<Limb>((Wide{above} * pow_base_mod(part_size(p), d) + own) % d);
    }
    carried[0] = above;
    // 3. Each part divided with the remainder carried into it.
    Limb rest = 0;
    ParallelFor(threads.Limit(static_cast<unsigned>(parts)), parts, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t p = first; p < last; ++p) {
            const Limb r = divrem_1(qp + p * step, ap + p * step, part_size(p), d, carried[p]);
            if (p == 0) rest = r;
        }
    });
    return rest;
}

void DivideNormalized(Method method, Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n, Threads threads,
                      Progress* stop, std::size_t block) {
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
            return SchoolbookNormalized(qp, up, un, vp, n);
        case Method::kBlocks:
            return BlockNormalized(qp, up, un, vp, n, threads, stop);
        case Method::kDivideConquer:
            return RecursivePadded(qp, up, un, vp, n, threads, stop);
        case Method::kReciprocal:
        case Method::kAuto:
            return ReciprocalNormalized(qp, up, un, vp, n, block, threads, stop);
    }
}

}  // namespace detail

void divrem_by(Method method, Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn,
               Threads threads, Progress* stop, std::size_t block) {
    assert(an >= bn && bn >= 1 && bp[bn - 1] != 0);
    if ((bn >= kNttCutoff || an >= 2 * detail::kZeroGrain) && threads.set == nullptr) {
        // One thread set for every pass of this division.
        return WithThreadSet(threads, [&](Threads with_set) {
            divrem_by(method, qp, rp, ap, an, bp, bn, with_set, stop, block);
        });
    }
    if (bn == 1) {
        rp[0] = detail::DivLimb(qp, ap, an, bp[0], threads);
        return;
    }
    detail::LimbBuffer u, v;
    Limb d = 1;
    Normalize(u, v, d, ap, an, bp, bn, threads);
    detail::DivideNormalized(method, qp, u.data(), an + 1, v.data(), bn, threads, stop, block);
    [[maybe_unused]] const Limb rest = detail::DivLimb(rp, u.data(), bn, d, threads);
    assert(rest == 0);  // the remainder scaled by d divides by d exactly
}

void divrem_schoolbook(Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    divrem_by(Method::kSchoolbook, qp, rp, ap, an, bp, bn, 1);
}

void divrem(Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, Threads threads,
            Progress* stop) {
    divrem_by(Method::kAuto, qp, rp, ap, an, bp, bn, threads, stop);
}

}  // namespace veltrim::arith
