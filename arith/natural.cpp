/*
 * Wraps the limb kernels as value operations on Natural, whose constructor drops high zero limbs
 * so that every result comes back trimmed. Multiply and DivRem size their result buffers from the
 * operand lengths. When an operand is large enough for the transform and no thread set is given,
 * they create one with WithThreadSet and call themselves again, then hand the buffers to mul or
 * divrem.
 */
#include "arith/natural.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "arith/arith_internal.h"
#include "arith/divide.h"
#include "arith/divide_internal.h"
#include "arith/multiply.h"

namespace veltrim::arith {

Natural::Natural(NaturalLimbs limbs) : limbs_(std::move(limbs)) {
    // Trimming makes size() the count of significant limbs, which Compare relies on: a longer
    // Natural is always the larger one.
    limbs_.resize(normalized_size(limbs_.data(), limbs_.size()));
}

Natural Natural::FromWord(std::uint64_t value) {
    NaturalLimbs limbs;
    // 1234567890123 gives limbs {567890123, 1234}, units first; zero gives no limbs.
    for (; value != 0; value /= kBase) limbs.push_back(static_cast<Limb>(value % kBase));
    return Natural(std::move(limbs));
}

int Compare(const Natural& a, const Natural& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return cmp_n(a.limbs().data(), b.limbs().data(), a.size());
}

Natural Add(const Natural& a, const Natural& b) {
    const Natural& longer = a.size() >= b.size() ? a : b;
    const Natural& shorter = a.size() >= b.size() ? b : a;
    // The extra limb takes add's carry; when it is 0 the constructor drops it.
    NaturalLimbs sum(longer.size() + 1);  // every limb written below
    sum.back() = add(sum.data(), longer.limbs().data(), longer.size(), shorter.limbs().data(), shorter.size());
    return Natural(std::move(sum));
}

Natural Subtract(const Natural& a, const Natural& b) {
    assert(Compare(a, b) >= 0);
    // Since a >= b, b has no more limbs than a, as sub requires.
    NaturalLimbs difference(a.size());  // every limb written below
    AssertNoCarry(sub(difference.data(), a.limbs().data(), a.size(), b.limbs().data(), b.size()));
    return Natural(std::move(difference));
}

Natural Multiply(const Natural& a, const Natural& b, Threads threads, Progress* stop) {
    if (a.IsZero() || b.IsZero()) return Natural();
    // The recursive call carries a set, so it skips this branch.
    if (std::min(a.size(), b.size()) >= kNttCutoff && threads.set == nullptr) {
        return WithThreadSet(threads, [&](Threads with_set) { return Multiply(a, b, with_set, stop); });
    }
    NaturalLimbs product = detail::ZeroLimbs(a.size() + b.size(), threads);
    mul(product.data(), a.limbs().data(), a.size(), b.limbs().data(), b.size(), threads, stop);
    return Natural(std::move(product));
}

NaturalDivision DivRem(const Natural& a, const Natural& b, Threads threads, Progress* stop) {
    assert(!b.IsZero());
    // a < b needs no division: quotient 0, remainder a.
    if (Compare(a, b) < 0) return {Natural(), a};
    if (b.size() >= kNttCutoff && threads.set == nullptr) {
        return WithThreadSet(threads, [&](Threads with_set) { return DivRem(a, b, with_set, stop); });
    }
    // The quotient needs at most a.size() - b.size() + 1 limbs, and the remainder, being below b,
    // needs at most b.size().
    NaturalLimbs quotient = detail::ZeroLimbs(a.size() - b.size() + 1, threads),
                 remainder = detail::ZeroLimbs(b.size(), threads);
    divrem(quotient.data(), remainder.data(), a.limbs().data(), a.size(), b.limbs().data(), b.size(), threads, stop);
    return {Natural(std::move(quotient)), Natural(std::move(remainder))};
}

}  // namespace veltrim::arith
