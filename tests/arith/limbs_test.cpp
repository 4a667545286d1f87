// The fast limb methods against their plain twins: every product method
// against schoolbook, every division against q * b + r == a with r < b, at
// sizes on both sides of each cutoff.  Operands come from gtest's seed (0
// in a plain run, a fresh printed one with --gtest_shuffle; replay a failure
// with --gtest_shuffle --gtest_random_seed=N).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "arith/binary_words.h"
#include "arith/divide.h"
#include "arith/divide_internal.h"
#include "arith/limbs.h"
#include "arith/multiply.h"
#include "arith/parallel.h"

namespace veltrim::arith {
namespace {

using LimbVector = std::vector<Limb>;

std::mt19937_64 Engine() { return std::mt19937_64(testing::UnitTest::GetInstance()->random_seed()); }

// Random limbs; with `extreme`, every limb is 0 or B - 1, where carries run longest.
LimbVector RandomLimbs(std::mt19937_64& engine, std::size_t n, bool extreme = false) {
    LimbVector v(n);
    for (Limb& limb : v) limb = extreme ? (engine() & 1 ? kBase - 1 : 0) : static_cast<Limb>(engine() % kBase);
    if (n > 0 && v.back() == 0) v.back() = 1 + static_cast<Limb>(engine() % (kBase - 1));
    return v;
}

LimbVector Schoolbook(const LimbVector& a, const LimbVector& b) {
    LimbVector r(a.size() + b.size());
    if (a.size() >= b.size()) {
        mul_basecase(r.data(), a.data(), a.size(), b.data(), b.size());
    } else {
        mul_basecase(r.data(), b.data(), b.size(), a.data(), a.size());
    }
    return r;
}

LimbVector Product(const LimbVector& a, const LimbVector& b) {
    LimbVector r(a.size() + b.size());
    mul(r.data(), a.data(), a.size(), b.data(), b.size());
    return r;
}

TEST(Limbs, MultiplyMatchesSchoolbookAroundEachCutoff) {
    std::mt19937_64 engine = Engine();
    const std::size_t k = kKaratsubaCutoff, t = kNttCutoff;
    struct Shape {
        std::size_t an, bn;
    };
    std::vector<Shape> shapes;
    for (std::size_t an : {std::size_t{1}, std::size_t{2}, std::size_t{3}, k - 1, k, k + 1, 2 * k + 3}) {
        for (std::size_t bn : {std::size_t{1}, std::size_t{2}, std::size_t{3}, k - 1, k, k + 1, 2 * k + 3}) {
            shapes.push_back({an, bn});
        }
    }
    shapes.push_back({5 * k + 7, k + 2});  // lopsided: slices of b's size
    for (const Shape& shape : shapes) {
        for (bool extreme : {false, true}) {
            SCOPED_TRACE(testing::Message() << shape.an << " x " << shape.bn << (extreme ? " extreme" : ""));
            const LimbVector a = RandomLimbs(engine, shape.an, extreme), b = RandomLimbs(engine, shape.bn, extreme);
            ASSERT_EQ(Product(a, b), Schoolbook(a, b));
        }
    }
    // Around the transform cutoff, against Karatsuba (whose halves stay below it).
    for (Shape shape : {Shape{t - 1, t - 1}, Shape{t, t}, Shape{t + 5, t}}) {
        const LimbVector a = RandomLimbs(engine, shape.an), b = RandomLimbs(engine, shape.bn);
        LimbVector r(shape.an + shape.bn);
        mul_karatsuba(r.data(), a.data(), a.size(), b.data(), b.size());
        ASSERT_EQ(Product(a, b), r) << shape.an << " x " << shape.bn;
    }
}

TEST(Limbs, SquareAndTransformSizes) {
    std::mt19937_64 engine = Engine();
    // Every transform length from 2 to 2^12 points, and the square path.
    for (std::size_t n = 1; n <= 2048; n *= 2) {
        for (std::size_t an : {n, n + 1}) {
            const LimbVector a = RandomLimbs(engine, an, n % 4 == 0), b = RandomLimbs(engine, n);
            LimbVector r(an + n);
            mul_ntt(r.data(), a.data(), an, b.data(), n);
            ASSERT_EQ(r, Schoolbook(a, b)) << an << " x " << n;
            LimbVector s(2 * an);
            mul_ntt(s.data(), a.data(), an, a.data(), an);
            ASSERT_EQ(s, Schoolbook(a, a)) << an << " squared";
        }
    }
}

// The wrapped transform gives the product modulo B^t - 1: the plain product
// with its limbs from t upward added back in at the bottom.
TEST(Limbs, WrappedTransformIsTheProductModuloBtMinusOne) {
    std::mt19937_64 engine = Engine();
    for (std::size_t t : {4, 8, 64, 1024}) {
        for (std::size_t an : {t / 4 + 1, t / 2, t - 1, t}) {
            for (bool extreme : {false, true}) {
                const LimbVector a = RandomLimbs(engine, an, extreme), b = RandomLimbs(engine, t - an / 3, extreme);
                LimbVector wrapped(t);
                mul_ntt_wrapped(wrapped.data(), t, a.data(), a.size(), b.data(), b.size());
                LimbVector full = Schoolbook(a, b), folded(t, 0);
                for (std::size_t offset = 0; offset < full.size(); offset += t) {
                    Limb carry = add(folded.data(), folded.data(), t, full.data() + offset,
                                     std::min(t, full.size() - offset));
                    while (carry != 0) carry = add_1(folded.data(), folded.data(), t, 1);
                }
                if (std::all_of(folded.begin(), folded.end(), [](Limb l) { return l == kBase - 1; })) {
                    std::fill(folded.begin(), folded.end(), Limb{0});  // B^t - 1 is zero too
                }
                if (std::all_of(wrapped.begin(), wrapped.end(), [](Limb l) { return l == kBase - 1; })) {
                    std::fill(wrapped.begin(), wrapped.end(), Limb{0});
                }
                ASSERT_EQ(wrapped, folded) << t << ": " << a.size() << " x " << b.size();
            }
        }
    }
}

// The transform's layouts and threads give the same product: passes over
// the whole array (one or two levels each) before blocks of 8 to 64 points,
// 1 to 3 threads from the smallest size on, and the first two primes on two
// threads at once, against schoolbook.  The
// last sizes cut the carries into parts, with limbs of B - 1 whose carries
// run across the parts' borders.
TEST(Limbs, TransformLayoutsAndThreadsAgree) {
    std::mt19937_64 engine = Engine();
    ThreadSet two(2), three(3);  // passes on waiting threads, as a large product runs them
    const TransformShape shapes[] = {
        {1, 8, 0}, {1, 16, 0}, {1, 64, 0}, {2, 8, 0}, {3, 16, 0}, {2, 1 << 20, 0}, {kEveryCore, 32, 0},
        {.threads = 2, .block_points = 8, .parallel_points = 0, .apart_points = 4},       // primes apart, then parts
        {.threads = 3, .block_points = 16, .parallel_points = 1 << 20, .apart_points = 4},  // primes apart only
        {{2, &two}, 8, 0},
        {{3, &three}, 16, 0},
        {.threads = {2, &two}, .block_points = 8, .parallel_points = 0, .apart_points = 4},
    };
    struct Case {
        std::size_t an, bn;
        bool extreme;
    };
    std::vector<Case> cases;
    for (std::size_t n = 1; n <= 1024; n *= 4) cases.push_back({n + n / 2, n, n % 2 == 0});
    cases.push_back({600, 600, false});  // a square
    cases.push_back({4500, 4300, false});
    cases.push_back({4500, 4500, true});
    cases.push_back({7000, 7000, true});  // carries in more parts than threads
    for (const Case& c : cases) {
        const LimbVector a = RandomLimbs(engine, c.an, c.extreme);
        const LimbVector b = c.an == 600 ? a : RandomLimbs(engine, c.bn, c.extreme);
        const LimbVector expected = Schoolbook(a, b);
        for (const TransformShape& shape : shapes) {
            SCOPED_TRACE(testing::Message() << c.an << " x " << b.size() << " block " << shape.block_points
                                            << " threads " << shape.threads.count
                                            << (shape.threads.set != nullptr ? " in a set" : ""));
            LimbVector r(a.size() + b.size());
            mul_ntt(r.data(), a.data(), a.size(), (c.an == 600 ? a : b).data(), b.size(), shape);
            ASSERT_EQ(r, expected);
            const std::size_t t = 1024;  // the wrapped product folds the same convolution
            if (a.size() <= t && b.size() <= t) {
                LimbVector wrapped(t), plain(t);
                mul_ntt_wrapped(wrapped.data(), t, a.data(), a.size(), b.data(), b.size(), shape);
                mul_ntt_wrapped(plain.data(), t, a.data(), a.size(), b.data(), b.size(), {1, 1 << 20, 1 << 20});
                ASSERT_EQ(wrapped, plain);
                // b transformed once for two products, its arrays and the
                // products' from an arena that holds them all, or from one
                // too small for the second product's work.
                for (std::size_t arena_words : {std::size_t{0}, 8 * t, 3 * t + 4}) {
                    TransformArena arena(arena_words);
                    TransformShape in_arena = shape;
                    if (arena_words > 0) in_arena.arena = &arena;
                    const TransformedFactor transformed(b.data(), b.size(), t, in_arena);
                    for (const LimbVector* other : {&a, &b}) {
                        LimbVector by_transformed(t), by_pair(t);
                        mul_ntt_wrapped(by_transformed.data(), transformed, other->data(), other->size(), in_arena);
                        mul_ntt_wrapped(by_pair.data(), t, other->data(), other->size(), b.data(), b.size(), shape);
                        ASSERT_EQ(by_transformed, by_pair) << "arena " << arena_words;
                    }
                }
            }
        }
    }
}

TEST(Limbs, KaratsubaOnUnevenHalves) {
    std::mt19937_64 engine = Engine();
    for (std::size_t an = 2; an < 3 * kKaratsubaCutoff; an += 23) {
        for (std::size_t bn = an / 2 + 1; bn <= an; bn += 17) {
            const LimbVector a = RandomLimbs(engine, an, an % 3 == 0), b = RandomLimbs(engine, bn);
            LimbVector r(an + bn);
            mul_karatsuba(r.data(), a.data(), an, b.data(), bn);
            ASSERT_EQ(r, Schoolbook(a, b)) << an << " x " << bn;
        }
    }
}

// q * b + r == a and r < b.
void ExpectDivision(const LimbVector& a, const LimbVector& b, const LimbVector& q, const LimbVector& r) {
    ASSERT_LT(cmp_n(r.data(), b.data(), b.size()), 0) << "remainder not below the divisor";
    const std::size_t qn = std::max<std::size_t>(normalized_size(q.data(), q.size()), 1);
    LimbVector back = Product(LimbVector(q.begin(), q.begin() + qn), b);
    back.resize(std::max(back.size(), a.size()) + 1, 0);
    ASSERT_EQ(add(back.data(), back.data(), back.size(), r.data(), r.size()), 0u);
    LimbVector expected = a;
    expected.resize(back.size(), 0);
    ASSERT_EQ(back, expected);
}

TEST(Limbs, DivisionAtEverySizeClass) {
    std::mt19937_64 engine = Engine();
    struct Shape {
        std::size_t an, bn;
    };
    const Shape shapes[] = {
        {1, 1},   {5, 1},     {2, 2},     {7, 3},     {40, 39},   {60, 20},   // short
        {300, 150}, {301, 150}, {303, 100}, {450, 301},                        // partial and short last blocks
        {2 * kNttCutoff + 50, kNttCutoff + 20},                                // products by transform
        {2 * kNewtonBase + 200, kNewtonBase + 100},                            // Newton steps
    };
    for (const Shape& shape : shapes) {
        for (Method method : {Method::kBlocks, Method::kDivideConquer, Method::kReciprocal, Method::kAuto}) {
            if (method == Method::kBlocks && shape.bn > 1000) continue;  // quadratic: slow, and covered below

            for (int variant = 0; variant < (shape.bn > 1000 ? 2 : 4); ++variant) {
                SCOPED_TRACE(testing::Message() << shape.an << " / " << shape.bn << " method "
                                                << static_cast<int>(method) << " variant " << variant);
                LimbVector a = RandomLimbs(engine, shape.an, variant == 1), b = RandomLimbs(engine, shape.bn, variant == 1);
                if (variant == 2) b.back() = kBase - 1;  // already normalised
                if (variant == 3) {                      // b * k - 1: remainders of b - 1
                    b.back() = 1 + static_cast<Limb>(engine() % 3);
                    a = Product(b, RandomLimbs(engine, shape.an - shape.bn + 1));
                    sub_1(a.data(), a.data(), a.size(), 1);
                    a.resize(normalized_size(a.data(), a.size()));
                    if (a.size() < b.size()) continue;
                }
                LimbVector q(a.size() - b.size() + 1), r(b.size());
                divrem_by(method, q.data(), r.data(), a.data(), a.size(), b.data(), b.size());
                ExpectDivision(a, b, q, r);
                if (shape.an < 1000) {
                    LimbVector q2(q.size()), r2(r.size());
                    divrem_schoolbook(q2.data(), r2.data(), a.data(), a.size(), b.data(), b.size());
                    EXPECT_EQ(q, q2);
                    EXPECT_EQ(r, r2);
                }
            }
        }
    }
}

// Divisions large enough for the passes over whole divisors (the fold, the
// mending of each block's remainder, the last division by the normalising
// factor) to go in parts, just below and above the size where they do, on
// two threads against one; the second divisor's remainders are b - 1, so
// that the mending runs.
TEST(Limbs, LargeDivisionOnTwoThreadsMatchesOne) {
    std::mt19937_64 engine = Engine();
    const std::size_t g = detail::kZeroGrain;
    for (std::size_t n : {2 * g - 1, 2 * g + 5}) {
        for (int variant = 0; variant < 2; ++variant) {
            SCOPED_TRACE(testing::Message() << n << " limbs, variant " << variant);
            LimbVector b = RandomLimbs(engine, n), a = RandomLimbs(engine, 2 * n + 3);
            if (variant == 1) {  // b * k - 1
                b.back() = 1 + static_cast<Limb>(engine() % 3);
                a = Product(b, RandomLimbs(engine, n + 3));
                sub_1(a.data(), a.data(), a.size(), 1);
                a.resize(normalized_size(a.data(), a.size()));
            }
            LimbVector q1(a.size() - n + 1), r1(n), q2(q1.size()), r2(n);
            divrem(q1.data(), r1.data(), a.data(), a.size(), b.data(), n, 1);
            divrem(q2.data(), r2.data(), a.data(), a.size(), b.data(), n, 2);
            ASSERT_EQ(q2, q1);
            ASSERT_EQ(r2, r1);
            ExpectDivision(a, b, q2, r2);
        }
    }
}

// The reciprocal method in blocks of s quotient limbs, each estimated from a
// reciprocal of the divisor's top s + 2 limbs: one block of the divisor's
// size (no limb of the divisor left out), blocks whose products go through
// the shared transforms or stay below the transform, a last block shorter
// than the others, and blocks of one limb.  The divisors' sizes take the
// remainder from one wrapped product (a transform at least 3/4 full), or
// from one modulo B^t - 1 and one modulo B^j, the latter below and above
// the transform cutoff.  Against divide-and-conquer.
TEST(Limbs, ReciprocalBlocksAgree) {
    std::mt19937_64 engine = Engine();
    const std::size_t t = kNttCutoff;
    struct Case {
        std::size_t n;
        std::vector<std::size_t> blocks;
    };
    const Case cases[] = {
        {3000, {0, 3000, t + 100, t - 100, 1001, 1}},  // remainders modulo B^4096 - 1
        {2200, {0, 2200, 1000}},                       // modulo B^2048 - 1 and B^154
        {8192 + t + 100, {0, 4000}},                   // modulo B^8192 - 1 and B^(t + 102)
    };
    for (const Case& c : cases) {
        for (std::size_t block : c.blocks) {
            for (int variant = 0; variant < 2; ++variant) {
                SCOPED_TRACE(testing::Message() << c.n << " limbs, block " << block << " variant " << variant);
                const LimbVector b = RandomLimbs(engine, c.n, variant == 1);
                const LimbVector a = RandomLimbs(engine, 2 * c.n + variant, variant == 1);
                LimbVector q(a.size() - c.n + 1), r(c.n), q2(q.size()), r2(c.n);
                divrem_by(Method::kReciprocal, q.data(), r.data(), a.data(), a.size(), b.data(), c.n, 2, nullptr, block);
                divrem_by(Method::kDivideConquer, q2.data(), r2.data(), a.data(), a.size(), b.data(), c.n);
                ASSERT_EQ(q, q2);
                ASSERT_EQ(r, r2);
            }
        }
    }
}

TEST(Limbs, ReciprocalIsExact) {
    std::mt19937_64 engine = Engine();
    for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{9}, kNewtonBase, kNewtonBase * 2 + 1,
                          kNewtonBase * 4 + 3}) {
        for (Limb top : {kBase / 2, kBase - 1, kBase / 2 + 12345}) {
            LimbVector v = RandomLimbs(engine, n);
            v.back() = top;
            if (top == kBase / 2) std::fill(v.begin(), v.end() - 1, Limb{0});  // B^n / 2: x is 2 B^n
            const LimbVector x = reciprocal(v.data(), n);
            // B^2n - v < v x <= B^2n
            LimbVector vx = Product(v, x), bound(vx.size(), 0);
            bound[2 * n] = 1;
            ASSERT_LE(cmp_n(vx.data(), bound.data(), vx.size()), 0) << n;
            add(vx.data(), vx.data(), vx.size(), v.data(), n);
            ASSERT_GT(cmp_n(vx.data(), bound.data(), vx.size()), 0) << n;
        }
    }
}

// The pieces of a division by one limb in parts: the remainder alone
// (four runs over the quarters, with 0 to 3 limbs left over for the top
// one), B^e mod d, and a division carrying in the remainder of the limbs
// above, against divrem_1 on the whole.
TEST(Limbs, RemainderAndCarriedInDivisionByOneLimb) {
    std::mt19937_64 engine = Engine();
    for (std::size_t n = 0; n <= 13; ++n) {
        for (const Limb d : {Limb{1}, Limb{2}, Limb{999'999'937}, kBase - 1}) {
            SCOPED_TRACE(testing::Message() << n << " limbs by " << d);
            const LimbVector a = RandomLimbs(engine, n, n % 2 == 1);
            LimbVector q(n), part(n);
            const Limb whole = divrem_1(q.data(), a.data(), n, d);
            ASSERT_EQ(mod_1(a.data(), n, d), whole);
            LimbVector power(n + 1, 0);  // B^n
            power[n] = 1;
            LimbVector unused(n + 1);
            ASSERT_EQ(pow_base_mod(n, d), divrem_1(unused.data(), power.data(), n + 1, d));
            const std::size_t low = n / 3;  // the top n - low limbs first, then the low ones with their remainder
            const Limb above = divrem_1(part.data() + low, a.data() + low, n - low, d);
            ASSERT_EQ(divrem_1(part.data(), a.data(), low, d, above), whole);
            ASSERT_EQ(part, q);
        }
    }
}

// The passes that the division shares out over threads against their
// one-thread namesakes, below and above the size where they split, on
// random limbs and on limbs where a carry or borrow runs from the first
// part through the second and out of the top.
TEST(Limbs, SharedOutPassesMatchOneThread) {
    std::mt19937_64 engine = Engine();
    ThreadSet set(2);
    const Threads threads{2, &set};
    const std::size_t g = detail::kZeroGrain;
    for (std::size_t n : {2 * g - 1, 2 * g, 3 * g + 5}) {
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(testing::Message() << n << " limbs, variant " << variant);
            LimbVector a = RandomLimbs(engine, n, variant == 1), b = RandomLimbs(engine, n, variant == 1);
            if (variant == 2) {  // a = B^n - 1 and b = 1: the carry of a + b and the borrow of b - a run through
                std::fill(a.begin(), a.end(), kBase - 1);
                std::fill(b.begin(), b.end(), Limb{0});
                b[0] = 1;
            }
            const Limb m = variant == 2 ? kBase - 1 : static_cast<Limb>(1 + engine() % (kBase - 1));
            LimbVector want(n), got(n);
            const Limb want_add = add_n(want.data(), a.data(), b.data(), n);
            ASSERT_EQ(detail::AddLimbs(got.data(), a.data(), b.data(), n, threads), want_add);
            ASSERT_EQ(got, want);
            for (const auto& [x, y] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                const Limb want_sub = sub_n(want.data(), x->data(), y->data(), n);
                got = *x;  // in place, as the division does
                ASSERT_EQ(detail::SubLimbs(got.data(), got.data(), y->data(), n, threads), want_sub);
                ASSERT_EQ(got, want);
            }
            const Limb want_mul = mul_1(want.data(), a.data(), n, m);
            ASSERT_EQ(detail::MulLimb(got.data(), a.data(), n, m, threads), want_mul);
            ASSERT_EQ(got, want);
            for (const Limb d : {Limb{1}, Limb{7}, m, kBase - 1}) {
                const Limb want_rest = divrem_1(want.data(), a.data(), n, d);
                for (const Threads in_parts : {threads, Threads{3}}) {  // two parts, or three on 3 g limbs
                    ASSERT_EQ(detail::DivLimb(got.data(), a.data(), n, d, in_parts), want_rest) << "d " << d;
                    ASSERT_EQ(got, want) << "d " << d << ", threads " << in_parts.count;
                }
            }
            detail::CopyLimbs(got.data(), b.data(), n, threads);
            ASSERT_EQ(got, b);
            detail::FillLimbs(got.data(), n, kBase - 1, threads);
            ASSERT_TRUE(std::all_of(got.begin(), got.end(), [](Limb limb) { return limb == kBase - 1; }));
        }
    }
    // Mapping a buffer's pages ahead on the threads leaves what it holds as it was.
    LimbVector held = RandomLimbs(engine, 3 * (std::size_t{1} << 20));
    const LimbVector before = held;
    PrefaultInParts(held.data(), held.size() * sizeof(Limb), 2);
    ASSERT_EQ(held, before);
}

// The bit expansion by splitting at powers of 2^64 against the word-by-word
// conversion, on numbers of one word up to past a few splits.
TEST(Limbs, BitExpansionMatchesWords) {
    std::mt19937_64 engine = Engine();
    for (std::size_t n : {1, 2, 59, 60, 61, 130, 257, 600}) {
        for (bool extreme : {false, true}) {
            const LimbVector limbs = RandomLimbs(engine, n, extreme);
            const Natural value(NaturalLimbs(limbs.begin(), limbs.end()));
            const Words words = ToWords(value);
            std::string expected;
            for (std::size_t i = 0; i < words.size(); ++i) {
                const int bits = i + 1 < words.size() ? 64 : 64 - __builtin_clzll(words[i]);
                for (int b = 0; b < bits; ++b) expected += static_cast<char>('0' + ((words[i] >> b) & 1));
            }
            ASSERT_EQ(BitExpansion(value), expected) << n << " limbs";
            ASSERT_EQ(FromWords(words), value) << n << " limbs";
        }
    }
}

}  // namespace
}  // namespace veltrim::arith
