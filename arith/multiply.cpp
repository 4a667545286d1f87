// The multiply dispatcher and Karatsuba.
//
// Karatsuba, for a = a1*B^h + a0 and b = b1*B^h + b0:
//   a*b = z2*B^2h + (z1 - z2 - z0)*B^h + z0,
//   z0 = a0*b0,  z2 = a1*b1,  z1 = (a0 + a1)*(b0 + b1).
// Cost O(n^1.585).  Tested against mul_basecase at every size up to a few
// past each cutoff (tests/arith/limbs_test.cpp).
#include "arith/multiply.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "arith/arith_internal.h"

namespace veltrim::arith {
namespace {

// a is at least twice as long as b: multiply b into a in slices of bn limbs,
// so that every partial product is balanced.
void MulLopsided(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, Threads threads,
                 Progress* stop) {
    std::vector<Limb> partial(2 * bn);
    std::fill(rp, rp + an + bn, Limb{0});
    for (std::size_t offset = 0; offset < an; offset += bn) {
        const std::size_t slice = std::min(bn, an - offset);
        mul(partial.data(), ap + offset, slice, bp, bn, threads, stop);
        // r[offset ..] += partial; r above offset + slice + bn is still zero,
        // and the true product fits an + bn limbs, so no carry leaves r.
        AssertNoCarry(add(rp + offset, rp + offset, an + bn - offset, partial.data(), slice + bn));
    }
}

}  // namespace

void mul_karatsuba(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, Threads threads,
                   Progress* stop) {
    assert(an >= bn && an < 2 * bn && bn >= 2);
    // Plan:
    // 1. Split at h = floor(an / 2): a0, b0 have h limbs, a1 has an - h >= h,
    //    b1 has bn - h >= 1 (bn > an / 2).
    const std::size_t h = an / 2;
    const std::size_t a1n = an - h, b1n = bn - h;
    // 2. z0 = a0*b0 into r[0, 2h), z2 = a1*b1 into r[2h, an + bn).
    const std::size_t a0s = normalized_size(ap, h), b0s = normalized_size(bp, h);
    std::fill(rp, rp + 2 * h, Limb{0});
    if (a0s > 0 && b0s > 0) mul(rp, ap, a0s, bp, b0s, threads, stop);
    mul(rp + 2 * h, ap + h, a1n, bp + h, b1n, threads, stop);
    // 3. sa = a1 + a0 (a1n + 1 limbs), sb = b0 + b1 (max(h, b1n) + 1 limbs).
    const std::size_t san = a1n + 1, sbn = std::max(h, b1n) + 1;
    std::vector<Limb> sa(san), sb(sbn);
    sa[a1n] = add(sa.data(), ap + h, a1n, ap, h);
    sb[sbn - 1] = h >= b1n ? add(sb.data(), bp, h, bp + h, b1n) : add(sb.data(), bp + h, b1n, bp, h);
    // 4. z1 = sa*sb.
    const std::size_t sas = normalized_size(sa.data(), san), sbs = normalized_size(sb.data(), sbn);
    std::vector<Limb> z1(san + sbn, 0);
    if (sas > 0 && sbs > 0) mul(z1.data(), sa.data(), sas, sb.data(), sbs, threads, stop);
    // 5. z1 -= z0 and z1 -= z2; what is left, a0*b1 + a1*b0, is not negative.
    AssertNoCarry(sub(z1.data(), z1.data(), z1.size(), rp, 2 * h));
    AssertNoCarry(sub(z1.data(), z1.data(), z1.size(), rp + 2 * h, a1n + b1n));
    // 6. r += z1 * B^h; the product fits an + bn limbs, so z1 has at most
    //    an + bn - h significant limbs and the carry stops inside r.
    const std::size_t z1n = normalized_size(z1.data(), z1.size());
    assert(z1n <= an + bn - h);
    AssertNoCarry(add(rp + h, rp + h, an + bn - h, z1.data(), z1n));
}

void mul(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, Threads threads, Progress* stop) {
    if (an < bn) {
        std::swap(ap, bp);
        std::swap(an, bn);
    }
    assert(bn >= 1);
    if (bn < kKaratsubaCutoff) return mul_basecase(rp, ap, an, bp, bn);
    PollStop(stop);  // once per product above the base case: each step is a small share of the whole
    if (bn >= kNttCutoff && threads.set == nullptr) {
        // One thread set for every pass of this product (and its parts).
        return WithThreadSet(threads, [&](Threads with_set) { mul(rp, ap, an, bp, bn, with_set, stop); });
    }
    if (bn >= kNttCutoff && an + bn <= kNttMaxLength) return mul_ntt(rp, ap, an, bp, bn, TransformShape{.threads = threads, .stop = stop});
    if (an >= 2 * bn) return MulLopsided(rp, ap, an, bp, bn, threads, stop);
    mul_karatsuba(rp, ap, an, bp, bn, threads, stop);
}

}  // namespace veltrim::arith
