// Partial relations combined along cycles of large primes: each combined
// relation must still say y^2 = (base primes) * (large primes)^2 mod n.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "factor/relations.h"
#include "factor/wide.h"

namespace veltrim::factor {
namespace {

// A prime with n = 3 mod 4, so that a square root of a residue v is
// v^((n + 1) / 4).
constexpr u64 kModulus = 1000003;
constexpr u64 kBasePrimes[] = {0, 2, 3, 5, 7};  // by base index; 0 stands for -1

// One relation on its own: its ys, its factor-base indices (repeated as
// often as they divide) and each large prime of its square once.
struct Relation {
    std::vector<Wide> ys;
    std::vector<std::uint32_t> factors;
    std::vector<u64> larges;
};

// Adds a partial (of one y) to the graph; the full relation it completes,
// if it closes a cycle.
std::optional<Relation> Add(LargePrimeGraph& graph, u64 large1, u64 large2, const Relation& partial) {
    RelationList fulls;
    if (!graph.Add(large1, large2, partial.ys.at(0), partial.factors, fulls)) return std::nullopt;
    const auto ys = fulls.Ys(0);
    const auto factors = fulls.Factors(0);
    const auto larges = fulls.Larges(0);
    return Relation{{ys.begin(), ys.end()}, {factors.begin(), factors.end()}, {larges.begin(), larges.end()}};
}

u64 MulMod(u64 a, u64 b) { return static_cast<u64>(static_cast<u128>(a) * b % kModulus); }

u64 PowMod(u64 a, u64 e) {
    u64 r = 1;
    for (; e != 0; e >>= 1, a = MulMod(a, a)) {
        if (e & 1) r = MulMod(r, a);
    }
    return r;
}

// A genuine partial relation with these large primes: the first product of
// base primes that makes large1 * large2 * product a square mod n, and y a
// square root of that.
Relation MakePartial(u64 large1, u64 large2) {
    for (std::uint32_t mask = 0; mask < 16; ++mask) {
        u64 value = MulMod(large1, large2);
        Relation r;
        for (std::uint32_t i = 1; i <= 4; ++i) {
            if (mask & (1u << (i - 1))) {
                value = MulMod(value, kBasePrimes[i]);
                r.factors.push_back(i);
            }
        }
        const u64 y = PowMod(value, (kModulus + 1) / 4);
        if (MulMod(y, y) == value) {
            r.ys.push_back(Wide(y));
            return r;
        }
    }
    ADD_FAILURE() << "no residue for " << large1 << " * " << large2;
    return {};
}

// Whether (product of ys)^2 = (product of base primes) * (product of larges)^2 mod n.
bool Holds(const Relation& r) {
    u64 left = 1, right = 1;
    for (const Wide& y : r.ys) left = MulMod(left, y.w[0]);
    for (std::uint32_t i : r.factors) right = MulMod(right, kBasePrimes[i]);
    for (u64 large : r.larges) right = MulMod(right, MulMod(large, large));
    return MulMod(left, left) == right;
}

TEST(LargePrimeGraphTest, CyclesCombineIntoValidRelations) {
    struct Case {
        const char* name;
        std::vector<std::pair<u64, u64>> partials;  // the last one closes the cycle
        std::vector<u64> larges;
    };
    const Case cases[] = {
        {"two singles with one large prime", {{101, 1}, {101, 1}}, {101}},
        {"a square of a large prime", {{103, 103}}, {103}},
        {"three doubles in a triangle", {{101, 103}, {103, 107}, {107, 101}}, {101, 103, 107}},
        {"singles at both ends of a chain of doubles", {{101, 1}, {101, 103}, {103, 107}, {107, 1}}, {101, 103, 107}},
        {"a cycle found after trees were joined and re-rooted",
         {{109, 113}, {101, 103}, {103, 107}, {113, 127}, {107, 109}, {127, 101}},
         {101, 103, 107, 109, 113, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LargePrimeGraph graph;
        std::optional<Relation> combined;
        for (std::size_t i = 0; i < c.partials.size(); ++i) {
            const auto [large1, large2] = c.partials[i];
            combined = Add(graph, large1, large2, MakePartial(large1, large2));
            EXPECT_EQ(combined.has_value(), i + 1 == c.partials.size()) << "partial " << i;
        }
        ASSERT_TRUE(combined.has_value());
        EXPECT_EQ(combined->ys.size(), c.partials.size());
        std::vector<u64> larges = combined->larges;
        std::sort(larges.begin(), larges.end());
        EXPECT_EQ(larges, c.larges);
        EXPECT_TRUE(Holds(*combined));
    }
}

TEST(LargePrimeGraphTest, EveryPartialBeyondTheTreesClosesOneCycle) {
    // Edges among 8 large primes and 1: each edge that joins no two trees
    // closes a cycle, so cycles = edges - vertices + trees, and each holds.
    const u64 primes[] = {1, 211, 223, 227, 229, 233, 239, 241, 251};
    LargePrimeGraph graph;
    int cycles = 0, edges = 0;
    for (int i = 0; i < 9; ++i) {
        for (int j = i + 1; j < 9; j += 3) {
            const auto cycle = Add(graph, primes[j], primes[i], MakePartial(primes[j], primes[i]));
            ++edges;
            if (cycle) {
                ++cycles;
                EXPECT_TRUE(Holds(*cycle));
            }
        }
    }
    // The edges (i, i + 1), (i, i + 4), (i, i + 7) connect all 9 vertices.
    EXPECT_EQ(cycles, edges - 9 + 1);
    EXPECT_EQ(graph.size(), 8u);
}

// Many large primes, as the sieve sees them: a chain 1 - q_1 - ... - q_600
// joins all in one tree (the table of primes grows on the way), and a
// partial from its far end back to 1 closes the cycle through every one.
TEST(LargePrimeGraphTest, CloseCyclesAmongManyPrimes) {
    constexpr int kChain = 600;
    LargePrimeGraph graph;
    u64 previous = 1;
    for (int i = 0; i < kChain; ++i) {
        const u64 large = 1000 + 2 * static_cast<u64>(i) * 7919;  // distinct; primality does not matter
        EXPECT_FALSE(Add(graph, large, previous, MakePartial(large, previous)).has_value()) << i;
        previous = large;
    }
    const auto cycle = Add(graph, 1, previous, MakePartial(1, previous));
    ASSERT_TRUE(cycle.has_value());
    EXPECT_EQ(cycle->ys.size(), static_cast<std::size_t>(kChain) + 1);
    EXPECT_EQ(cycle->larges.size(), static_cast<std::size_t>(kChain));
    EXPECT_TRUE(Holds(*cycle));
}

}  // namespace
}  // namespace veltrim::factor
