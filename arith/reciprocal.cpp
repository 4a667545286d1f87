// The reciprocal of a divisor by Newton's iteration, and division by it.
//
// ApproximateReciprocal(v) ~ floor(B^2n / v) for a normalised v of n limbs:
// exact by division below kNewtonBase; above, one Newton step from the
// reciprocal of the top half, x1 = x0 + x0 (B^2n - v x0) / B^2n, whose two
// products are taken modulo B^t - 1 with x0 transformed once for both.
// Cost about 1.7 M(n), M the cost of an n-by-n product; error a few units.
// Division then cuts the quotient into k blocks of s limbs (k chosen by the
// transforms' sizes, usually 2 or 3 for a 2n-by-n division): each block is
// the top of (top s limbs of the window) * x for the reciprocal x of only
// the top s + 2 limbs of v, mended by adding or subtracting v; the window
// loses q * v, a product modulo B^t - 1 (and B^j).  x's and v's transforms
// serve every block, and every transform array comes from one arena.
// Cost about 2 to 2.5 M(n) for a 2n-by-n division.
// Tested: reciprocal() exact at several sizes, and quotient and remainder of
// each method and block size against divide-and-conquer and schoolbook
// (tests/arith/limbs_test.cpp).
#include <algorithm>
#include <bit>
#include <cassert>
#include <optional>
#include <vector>

#include "arith/divide.h"
#include "arith/divide_internal.h"
#include "arith/multiply.h"

namespace veltrim::arith {
namespace {

using detail::AddLimbs;
using detail::AtLeast;
using detail::CopyLimbs;
using detail::FillLimbs;
using detail::IncrementQuotient;
using detail::IsNormalized;
using detail::LimbBuffer;
using detail::SubLimbs;
using detail::UnwrittenLimbs;
using detail::ZeroLimbs;

// The smallest power of two that is at least n and at least 4 (the
// smallest wrapped transform).
std::size_t WrappedSize(std::size_t n) {
    std::size_t t = 4;
    while (t < n) t <<= 1;
    return t;
}

// r = a mod (B^t - 1) in t limbs, a of an limbs: since B^t == 1, the
// t-limb pieces of a add up, each carry out of the top coming back in at the
// bottom.  On up to `threads` threads.
void FoldWrapped(Limb* rp, std::size_t t, const Limb* ap, std::size_t an, Threads threads) {
    const std::size_t first = std::min(t, an);
    CopyLimbs(rp, ap, first, threads);
    FillLimbs(rp + first, t - first, 0, threads);
    for (std::size_t offset = t; offset < an; offset += t) {
        const std::size_t piece = std::min(t, an - offset);
        Limb carry = AddLimbs(rp, rp, ap + offset, piece, threads);
        carry = add_1(rp + piece, rp + piece, t - piece, carry);
        while (carry != 0) carry = add_1(rp, rp, t, 1);
    }
}

// r = a * b mod (B^t - 1), t a power of two, r of t limbs (B^t - 1 also
// stands for zero).  By the wrapped transform when the operands are large
// (shaped as `shape` says, its arrays allocated, not from its arena),
// otherwise by the plain product folded onto itself.
void MulModWrapped(Limb* rp, std::size_t t, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn,
                   const TransformShape& shape) {
    if (std::min(an, bn) >= kNttCutoff && an <= t && bn <= t && t <= kNttMaxLength) {
        TransformShape allocated = shape;
        allocated.arena = nullptr;
        return mul_ntt_wrapped(rp, t, ap, an, bp, bn, allocated);
    }
    std::vector<Limb> full(an + bn);
    mul(full.data(), ap, an, bp, bn, shape.threads, shape.stop);
    FoldWrapped(rp, t, full.data(), full.size(), shape.threads);
}

// The shape of the transform products of a division or reciprocal: the
// given threads, stop progress and arena; and, when its largest transforms
// share out over threads anyway (so that the helpers are already at work),
// its small ones share out too, from kParallelPointsWithin and
// kApartPointsWithin.
TransformShape ProductShape(Threads threads, Progress* stop, TransformArena* arena, std::size_t largest_points) {
    TransformShape shape{.threads = threads, .stop = stop, .arena = arena};
    if (largest_points >= kParallelPoints) {
        shape.parallel_points = kParallelPointsWithin;
        shape.apart_points = kApartPointsWithin;
    }
    return shape;
}

// r = r - B^j mod (B^t - 1) for j < t.
void SubPowerWrapped(Limb* rp, std::size_t t, std::size_t j) {
    if (sub_1(rp + j, rp + j, t - j, 1) != 0) sub_1(rp, rp, t, 1);  // + B^t - 1
}

// Reads the residue r mod (B^t - 1) of a number d known to lie strictly
// between -(B^t - 1) / 2 and (B^t - 1) / 2: turns r into |d| in place and
// returns whether d < 0.  `small` is a limb count that |d| never reaches
// and that is below t - 1.
bool SignedFromWrapped(Limb* rp, std::size_t t, std::size_t small) {
    if (normalized_size(rp + small, t - small) == 0) return false;
    for (std::size_t i = 0; i < t; ++i) rp[i] = kBase - 1 - rp[i];  // B^t - 1 - r
    return true;
}

LimbBuffer ApproximateReciprocal(const Limb* vp, std::size_t n, const TransformShape& shape);

// A factor f that several products modulo B^t - 1 share.  Once a product
// is large enough for the transform, f's forward transforms are made and
// kept, so that each later product transforms only its other factor.
class SharedFactor {
public:
    // A factor longer than t limbs is folded to t limbs first: the same
    // residue, and a transform of t points takes it.
    SharedFactor(const Limb* fp, std::size_t fn, std::size_t t, const TransformShape& shape)
        : fp_(fp), fn_(fn), t_(t), shape_(shape) {
        if (fn_ > t_) {
            folded_.resize(t_);  // left unset: the fold writes every limb, in parts on the threads
            FoldWrapped(folded_.data(), t_, fp_, fn_, shape_.threads);
            fp_ = folded_.data();
            fn_ = normalized_size(fp_, t_);
        }
    }

    // r = a * f mod (B^t - 1), r of t limbs (B^t - 1 also stands for zero).
    void MulWrapped(Limb* rp, const Limb* ap, std::size_t an) {
        LimbBuffer a_folded;
        if (an > t_) {
            a_folded.resize(t_);
            FoldWrapped(a_folded.data(), t_, ap, an, shape_.threads);
            ap = a_folded.data();
            an = normalized_size(ap, t_);
        }
        if (an == 0 || fn_ == 0) {
            std::fill(rp, rp + t_, Limb{0});
        } else if (std::min(an, fn_) >= kNttCutoff && t_ <= kNttMaxLength) {
            if (!transformed_) transformed_.emplace(fp_, fn_, t_, shape_);
            mul_ntt_wrapped(rp, *transformed_, ap, an, shape_);
        } else {
            MulModWrapped(rp, t_, ap, an, fp_, fn_, shape_);
        }
    }

private:
    LimbBuffer folded_;
    const Limb* fp_;
    std::size_t fn_, t_;
    TransformShape shape_;
    std::optional<TransformedFactor> transformed_;
};

// The relative cost of a product over t transform points (t a power of
// two): its transforms' butterflies, and a few passes over the points for
// the loads, pointwise products and carries.
double ProductCost(std::size_t t) { return static_cast<double>(t) * (std::bit_width(t) + 1); }

// The relative cost of ApproximateReciprocal on n limbs: per Newton step two
// products about the size of the step.
double ReciprocalCost(std::size_t n) {
    if (n < kNewtonBase) return 0;
    // Two products over WrappedSize(n + 8) points with one factor's transforms shared.
    return 5 * ProductCost(WrappedSize(n + 8)) / 3 + ReciprocalCost(n / 2 + 2);
}

// How a block's remainder d = w - q v (|d| below B^(n+1)) is found: from
// its residue modulo B^t - 1 alone (j = 0, t >= n + 2), or, when that
// transform would be mostly padding, from its residues modulo B^t - 1 and
// B^j with t + j = n + 2 and j <= t: the product modulo B^j needs only the
// low j limbs of q and v, a product about j limbs long.
struct RemainderPlan {
    std::size_t t;
    std::size_t j;
};

RemainderPlan PlanRemainder(std::size_t n) {
    const std::size_t whole = WrappedSize(n + 2), half = whole / 2;
    // Two products cost more than their transforms say (a second fold, the
    // residues combined): split only where it saves at least a sixth.
    if (half >= 4 && n + 2 > half) {
        const std::size_t j = n + 2 - half;
        if (6 * (ProductCost(half) + ProductCost(WrappedSize(2 * j))) < 5 * ProductCost(whole)) return {half, j};
    }
    return {whole, 0};
}

// d from a = d mod (B^t - 1) in x[0, t) and c = d mod B^j (j limbs, j <= t),
// for |d| below B^(t+j-1): turns x (t + j limbs) into |d| and returns
// whether d < 0.  By the Chinese remainder theorem, with B^t - 1 == -1
// modulo B^j: y = (a - c) mod B^j, and X = a + (B^t - 1) y is d modulo
// M = (B^t - 1) B^j, in [0, M); d = X when X is below B^(t+j-1), and
// X - M otherwise (M - B^(t+j-1) > B^(t+j-1)).
bool SignedFromResidues(Limb* xp, std::size_t t, std::size_t j, const Limb* cp) {
    if (std::all_of(xp, xp + t, [](Limb limb) { return limb == kBase - 1; })) std::fill(xp, xp + t, Limb{0});
    Limb* yp = xp + t;
    sub_n(yp, xp, cp, j);  // the borrow out is the multiple of B^j dropped
    AssertNoCarry(sub(xp, xp, t + j, yp, j));  // X = a + y B^t - y >= 0
    if (xp[t + j - 1] == 0) return false;
    // M - X = (B^(t+j) - 1 - X) - B^j + 1, the first term limb by limb.
    for (std::size_t i = 0; i < t + j; ++i) xp[i] = kBase - 1 - xp[i];
    AssertNoCarry(sub_1(xp + j, xp + j, t, 1));
    AssertNoCarry(add_1(xp, xp, t + j, 1));
    return true;
}

// r = r - v for r of rn limbs at least v (n limbs, rn >= n), the n-limb
// part on up to `threads` threads: a block's remainder is mended this way a
// few times, each a pass over the whole divisor.
void SubDivisor(Limb* rp, std::size_t rn, const Limb* vp, std::size_t n, Threads threads) {
    AssertNoCarry(sub_1(rp + n, rp + n, rn - n, SubLimbs(rp, rp, vp, n, threads)));
}

// The plan of a block division: quotient limbs per block, and the limbs of
// the divisor's top whose reciprocal estimates them.
struct BlockPlan {
    std::size_t block;      // s
    std::size_t precision;  // m = min(n, s + 2)
};

BlockPlan PlanBlocks(std::size_t qn, std::size_t n, std::size_t block) {
    if (block == 0) {
        // The number of blocks k whose total costs least: the reciprocal to
        // the block's precision, and per block one product of s by m limbs
        // and one of s by n limbs for the remainder, each with one factor
        // transformed once for all blocks.  Fewer blocks need a
        // longer reciprocal and longer quotient products; more blocks repeat
        // the product by the whole divisor.  Transforms come in powers of
        // two, so the best k depends on how the sizes fall.
        constexpr std::size_t kMostBlocks = 8;  // beyond the fewest blocks of at most n limbs
        double best = 0;
        const RemainderPlan plan = PlanRemainder(n);
        const double remainder_cost = ProductCost(plan.t) + (plan.j > 0 ? ProductCost(WrappedSize(2 * plan.j)) : 0);
        const std::size_t fewest = (qn + n - 1) / n;
        for (std::size_t k = fewest; k <= fewest + kMostBlocks; ++k) {
            const std::size_t s = (qn + k - 1) / k, m = std::min(n, s + 2);
            const double per_block = ProductCost(WrappedSize(s + m + 2)) + remainder_cost;
            const double cost = ReciprocalCost(m) + (2 * static_cast<double>(k) + 1) / 3 * per_block;
            if (block == 0 || cost < best) {
                best = cost;
                block = s;
            }
        }
    }
    block = std::min({block, qn, n});  // x's precision covers at most n quotient limbs
    return {block, std::min(n, block + 2)};
}

// Block division with a reciprocal: each block of s quotient limbs comes
// from the top s limbs of the window times x ~ floor(B^2m / vm), the
// reciprocal of the top m = s + 2 limbs vm of v, and the window then loses
// q * v.  The reciprocal needs only the block's precision, and x's and v's
// transforms serve every block.
void DivideWith(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n, std::size_t block, Threads threads,
                Progress* stop) {
    const auto [s_max, m] = PlanBlocks(un - n, n, block);
    const auto [t, j] = PlanRemainder(n);
    const std::size_t tq = WrappedSize(s_max + m + 2), tj = j > 0 ? WrappedSize(2 * j) : 0;
    // Every transform array of the division from one arena: at most the
    // Newton step's factor (3 words a point) and a product's work (up to
    // 5), or the factors of the blocks and a product's work.
    const std::size_t step = m >= kNewtonBase ? WrappedSize(m + 8) : 0;
    TransformArena arena(std::max(8 * step, 3 * (tq + t + tj) + 5 * std::max({tq, t, tj})));
    const TransformShape shape = ProductShape(threads, stop, &arena, std::max(tq, t));
    const LimbBuffer x = ApproximateReciprocal(vp + n - m, m, shape);  // m + 1 limbs
    SharedFactor xf(x.data(), normalized_size(x.data(), m + 1), tq, shape);
    SharedFactor vf(vp, n, t, shape);
    const std::size_t vjn = normalized_size(vp, j);  // v mod B^j
    SharedFactor vj(vp, vjn, tj, shape);
    const std::size_t rn = t + j;  // r's limbs
    LimbBuffer product = ZeroLimbs(std::max(tq, tj), threads), qv = ZeroLimbs(t, threads), r = ZeroLimbs(rn, threads);
    for (std::size_t pos = un - n; pos > 0;) {
        PollStop(stop);
        const std::size_t s = std::min(s_max, pos);
        Limb* w = up + pos - s;  // the window: n + s limbs, its top n below v
        // 1. q = floor(top s limbs of w * x / B^m), within a few units of
        //    floor(w / v): the dropped low limbs of w add less than 2
        //    (x <= 2 B^m), v's dropped limbs less than 2 B^(s-m) < 1, the
        //    error of x and the floor a few more.  The product has at most
        //    s + m + 1 limbs, below B^tq - 1: nothing wraps.
        Limb* q = qp + pos - s;
        FillLimbs(q, s, 0, threads);
        const std::size_t wtn = normalized_size(w + n, s);
        if (wtn > 0) {
            xf.MulWrapped(product.data(), w + n, wtn);
            if (normalized_size(product.data() + m + s, tq - m - s) != 0) {
                FillLimbs(q, s, kBase - 1, threads);  // past B^s - 1 only by those units
            } else {
                CopyLimbs(q, product.data() + m, s, threads);
            }
        }
        // 2. r = w - q * v.  |r| is a few v, below B^(n+1), so its residues
        //    modulo B^t - 1 (and B^j) determine it.
        FoldWrapped(r.data(), t, w, n + s, threads);
        const std::size_t qn = normalized_size(q, s);
        if (qn > 0) {
            vf.MulWrapped(qv.data(), q, qn);
            if (SubLimbs(r.data(), r.data(), qv.data(), t, threads) != 0) sub_1(r.data(), r.data(), t, 1);
        }
        bool negative = false;
        if (j == 0) {
            negative = SignedFromWrapped(r.data(), t, n + 1);
        } else {
            // c = (w - q v) mod B^j, from the low j limbs of each.
            std::vector<Limb> c(w, w + j);
            const std::size_t qjn = normalized_size(q, std::min(s, j));
            if (qjn > 0 && vjn > 0) {
                vj.MulWrapped(product.data(), q, qjn);  // below B^2j <= B^tj: nothing wraps
                sub_n(c.data(), c.data(), product.data(), j);
            }
            negative = SignedFromResidues(r.data(), t, j, c.data());
        }
        // 3. Mend the few units: until 0 <= r < v.
        while (negative) {
            sub_1(q, q, s, 1);
            if (AtLeast(r.data(), rn, vp, n)) {
                SubDivisor(r.data(), rn, vp, n, threads);
                negative = normalized_size(r.data(), rn) != 0;
            } else {  // -v < r < 0: r + v
                SubLimbs(r.data(), vp, r.data(), n, threads);  // r < v: only its low n limbs are non-zero
                negative = false;
            }
        }
        while (AtLeast(r.data(), rn, vp, n)) {
            SubDivisor(r.data(), rn, vp, n, threads);
            IncrementQuotient(q, s);
        }
        CopyLimbs(w, r.data(), n, threads);
        FillLimbs(w + n, s, 0, threads);
        pos -= s;
    }
}

// floor(B^2n / v) to within a few units (exact below kNewtonBase), its
// products shaped by `shape`.
LimbBuffer ApproximateReciprocal(const Limb* vp, std::size_t n, const TransformShape& shape) {
    assert(IsNormalized(vp, n));
    const Threads threads = shape.threads;
    Progress* stop = shape.stop;
    if (n < kNewtonBase || n < 8) {
        LimbBuffer x = ZeroLimbs(n + 1, threads);
        std::vector<Limb> u(2 * n + 1, 0);
        u[2 * n] = 1;
        if (n == 1) {
            std::vector<Limb> q(3);
            divrem_1(q.data(), u.data(), 3, vp[0]);
            std::copy(q.begin(), q.begin() + 2, x.begin());
        } else {
            detail::DivideNormalized(Method::kAuto, x.data(), u.data(), 2 * n + 1, vp, n, threads, stop);
        }
        return x;
    }
    // Plan:
    // 1. xh ~ B^2h / vh for the top h limbs vh of v, h a little over n / 2,
    //    so that one Newton step leaves an error of a few units: the
    //    relative error of xh * B^(n-h) is below 2 B^(1-h), one step
    //    squares it, and the floors add a few units.
    const std::size_t h = n / 2 + 2;
    const LimbBuffer xh = ApproximateReciprocal(vp + n - h, h, shape);
    // 2. e = v * xh - B^(n+h).  With vh * xh = B^2h - rh and |rh| a few vh,
    //    |e| < 8 B^n, below B^(n+1): the product modulo B^t - 1, for a
    //    power of two t >= n + 2, determines it.  t >= n + 8 also holds
    //    step 3's product whole, so that xh is transformed once for both.
    const std::size_t t = WrappedSize(n + 8);
    SharedFactor xs(xh.data(), normalized_size(xh.data(), h + 1), t, shape);
    // e and the product below are written whole by the products, x by the
    // fill and the copy: none is zeroed first (the small steps' buffers
    // would be zeroed on one thread).
    LimbBuffer e = UnwrittenLimbs(t);
    xs.MulWrapped(e.data(), vp, n);
    SubPowerWrapped(e.data(), t, (n + h) % t);
    const bool below = SignedFromWrapped(e.data(), t, n + 1);
    // 3. x = xh * B^(n-h) -+ floor(xh * e / B^2h), one Newton step
    //    x1 = x0 + x0 (B^2n - v x0) / B^2n at this scale.  Only the top
    //    h + 2 limbs of e count: the k = n - h - 1 limbs below add less
    //    than B^(k+1+h+1) / B^2h = B^(n-2h+1) < 1 to the product's top.
    //    The product has at most 2h + 3 <= n + 7 limbs: nothing wraps.
    LimbBuffer x = UnwrittenLimbs(n + 1);
    FillLimbs(x.data(), n - h, 0, threads);
    CopyLimbs(x.data() + (n - h), xh.data(), h + 1, threads);
    const std::size_t k = n - h - 1;
    const std::size_t en = normalized_size(e.data() + k, t - k);
    if (en > 0) {
        LimbBuffer product = UnwrittenLimbs(t);
        xs.MulWrapped(product.data(), e.data() + k, en);
        const std::size_t shift = 2 * h - k;
        const Limb* corr = product.data() + shift;
        const std::size_t cn = std::min(normalized_size(corr, t - shift), n + 1);
        // x -+ corr, the cn-limb part on the threads.
        Limb* xp = x.data();
        AssertNoCarry(below ? add_1(xp + cn, xp + cn, n + 1 - cn, AddLimbs(xp, xp, corr, cn, threads))
                            : sub_1(xp + cn, xp + cn, n + 1 - cn, SubLimbs(xp, xp, corr, cn, threads)));
    }
    return x;
}

}  // namespace

namespace detail {

void ReciprocalNormalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n, std::size_t block,
                          Threads threads, Progress* stop) {
    DivideWith(qp, up, un, vp, n, block, threads, stop);
}

}  // namespace detail

std::vector<Limb> reciprocal(const Limb* vp, std::size_t n, Threads threads, Progress* stop) {
    if (n >= kNttCutoff && threads.set == nullptr) {
        return WithThreadSet(threads, [&](Threads with_set) { return reciprocal(vp, n, with_set, stop); });
    }
    const TransformShape shape = ProductShape(threads, stop, nullptr, WrappedSize(n + 8));
    const LimbBuffer approximate = ApproximateReciprocal(vp, n, shape);
    std::vector<Limb> x(approximate.begin(), approximate.end());
    if (n < kNewtonBase || n < 8) return x;  // already exact
    // Make it exact: with d = |v x - B^2n| (a few v at most, computed
    // modulo B^t - 1 for t >= n + 3), step x until 0 <= B^2n - v x < v.
    const std::size_t t = WrappedSize(n + 3);
    std::vector<Limb> d(t, 0);
    MulModWrapped(d.data(), t, vp, n, x.data(), normalized_size(x.data(), n + 1), shape);
    SubPowerWrapped(d.data(), t, (2 * n) % t);
    bool over = !SignedFromWrapped(d.data(), t, n + 2) && normalized_size(d.data(), t) != 0;
    while (over) {  // v x > B^2n
        sub_1(x.data(), x.data(), n + 1, 1);
        if (AtLeast(d.data(), t, vp, n)) {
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
    while (AtLeast(d.data(), t, vp, n)) {  // B^2n - v x >= v
        sub(d.data(), d.data(), t, vp, n);
        add_1(x.data(), x.data(), n + 1, 1);
    }
    return x;
}

}  // namespace veltrim::arith
