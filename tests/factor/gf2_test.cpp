// The linear algebra over GF(2): matrices with a known null space, through
// the dense elimination and through block Lanczos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "factor/gf2.h"
#include "tests/factor/sieve_matrix.h"

namespace veltrim::factor {
namespace {

using Relations = std::vector<std::vector<std::uint32_t>>;

// Whether the relations of `subset` hold every prime an even number of times.
bool CancelsOut(const Relations& relations, const std::vector<std::uint32_t>& subset, std::uint32_t primes) {
    std::vector<int> count(primes, 0);
    for (std::uint32_t r : subset) {
        for (std::uint32_t p : relations[r]) ++count[p];
    }
    return std::all_of(count.begin(), count.end(), [](int c) { return c % 2 == 0; });
}

// The rank over GF(2) of the subsets, each as a vector over the relations.
std::size_t Rank(const std::vector<std::vector<std::uint32_t>>& subsets, std::size_t relations) {
    const std::size_t words = (relations + 63) / 64;
    std::vector<std::vector<std::uint64_t>> basis;
    for (const auto& subset : subsets) {
        std::vector<std::uint64_t> v(words, 0);
        for (std::uint32_t r : subset) v[r / 64] ^= std::uint64_t{1} << (r % 64);
        for (const auto& b : basis) {
            std::size_t w = 0;
            while (b[w] == 0) ++w;
            const std::uint64_t low = b[w] & -b[w];
            if (v[w] & low) {
                for (std::size_t k = 0; k < words; ++k) v[k] ^= b[k];
            }
        }
        if (std::any_of(v.begin(), v.end(), [](std::uint64_t x) { return x != 0; })) basis.push_back(v);
    }
    return basis.size();
}

// Every subset a true dependency, and all of them independent (so also
// distinct and non-empty).
void ExpectIndependentDependencies(const Relations& relations, std::uint32_t primes,
                                   const std::vector<std::vector<std::uint32_t>>& dependencies) {
    for (const auto& subset : dependencies) {
        EXPECT_FALSE(subset.empty());
        EXPECT_TRUE(CancelsOut(relations, subset, primes));
    }
    EXPECT_EQ(Rank(dependencies, relations.size()), dependencies.size());
}

// Relations that are the sum (symmetric difference) of three earlier ones:
// each adds one dimension to the null space.
void PlantDependencies(Relations& relations, std::size_t count, std::mt19937& random) {
    const std::size_t base = relations.size();
    for (std::size_t k = 0; k < count; ++k) {
        std::set<std::uint32_t> sum;
        for (int t = 0; t < 3; ++t) {
            for (std::uint32_t p : relations[random() % base]) {
                if (!sum.erase(p)) sum.insert(p);
            }
        }
        relations.emplace_back(sum.begin(), sum.end());
    }
}

TEST(Gf2Test, SmallMatrixWithAKnownNullSpace) {
    // r2 = r0 + r1 and r5 = r3; r4 is independent; r6 alone holds prime 4,
    // so it can be in no dependency.  The null space has dimension 2.
    const Relations relations = {
        {0, 1}, {1, 2}, {0, 2}, {3}, {0, 1, 2, 3}, {3}, {4, 0},
    };
    for (Gf2Method method : {Gf2Method::kAuto, Gf2Method::kLanczos}) {
        SCOPED_TRACE(static_cast<int>(method));
        const auto dependencies = FindDependencies(relations, 5, 10, method);
        ASSERT_EQ(dependencies.size(), 2u);
        ExpectIndependentDependencies(relations, 5, dependencies);
        // Both lie in the span of {r0, r1, r2} and {r3, r5}.
        const std::set<std::vector<std::uint32_t>> span = {{0, 1, 2}, {3, 5}, {0, 1, 2, 3, 5}};
        for (auto subset : dependencies) {
            std::sort(subset.begin(), subset.end());
            EXPECT_TRUE(span.count(subset)) << subset.size();
        }
    }
}

TEST(Gf2Test, RandomSparseMatrixGivesAtLeastTheSurplusOfDependencies) {
    std::mt19937 random(7);
    Relations relations(80);
    for (auto& r : relations) {
        std::set<std::uint32_t> primes;
        while (primes.size() < 4) primes.insert(random() % 60);
        r.assign(primes.begin(), primes.end());
    }
    const auto dependencies = FindDependencies(relations, 60, 100);
    EXPECT_GE(dependencies.size(), 20u);  // 80 relations over at most 60 primes
    ExpectIndependentDependencies(relations, 60, dependencies);
}

TEST(Gf2Test, NothingAskedOrNothingGiven) {
    EXPECT_TRUE(FindDependencies({}, 10, 5).empty());
    EXPECT_TRUE(FindDependencies({{0, 1}, {0, 1}}, 2, 0).empty());
    // An empty relation is a square on its own.
    EXPECT_EQ(FindDependencies({{0}, {}, {1}}, 2, 5), (std::vector<std::vector<std::uint32_t>>{{1}}));
}

// Both methods on the same matrix with a planted null space: fewer sieve
// relations than primes, plus 60 sums of three of them.  The dense
// elimination takes the small matrix (a key modulus's size) as it is and
// the large one after filtering.
TEST(Gf2Test, BothMethodsFindThePlantedNullSpace) {
    for (const std::uint32_t primes : {200u, 2000u}) {
        std::mt19937 random(15);
        Relations relations = SieveLikeRelations(primes, primes - 40, 15);
        PlantDependencies(relations, 60, random);
        for (Gf2Method method : {Gf2Method::kDense, Gf2Method::kLanczos}) {
            SCOPED_TRACE(::testing::Message() << primes << " primes, method " << static_cast<int>(method));
            const auto dependencies = FindDependencies(relations, primes, 64, method);
            EXPECT_GE(dependencies.size(), 40u);
            ExpectIndependentDependencies(relations, primes, dependencies);
        }
    }
}

// Relations given one after another in one list find what the same
// relations in lists of their own find: unfiltered (a key modulus's size)
// and filtered, and with nothing asked.
TEST(Gf2Test, RelationsInOneListFindTheSameDependencies) {
    for (const std::uint32_t primes : {200u, 600u}) {
        SCOPED_TRACE(primes);
        std::mt19937 random(3);
        Relations relations = SieveLikeRelations(primes, primes - 40, 15);
        PlantDependencies(relations, 60, random);
        std::vector<std::uint32_t> flat, ends;
        for (const auto& r : relations) {
            flat.insert(flat.end(), r.begin(), r.end());
            ends.push_back(static_cast<std::uint32_t>(flat.size()));
        }
        EXPECT_EQ(FindDependencies(flat, ends, primes, 64, Gf2Method::kDense),
                  FindDependencies(relations, primes, 64, Gf2Method::kDense));
        EXPECT_TRUE(FindDependencies(flat, ends, primes, 0).empty());
    }
}

// The sieve's shape: a few dozen more relations than primes, large enough
// for Lanczos, with a surplus that the filtering trims.
TEST(Gf2Test, SieveSizedMatrixTakesLanczos) {
    constexpr std::uint32_t kPrimes = 6000;
    const Relations relations = SieveLikeRelations(kPrimes, kPrimes + 48, 60);
    const auto dependencies = FindDependencies(relations, kPrimes, 64);
    EXPECT_GE(dependencies.size(), 32u);
    ExpectIndependentDependencies(relations, kPrimes, dependencies);
}

// The dense elimination's search for the rows holding a column, in every
// version this processor runs: word counts around the four-word groups,
// bits at both ends of a word and in it, words with few and many bits set.
TEST(Gf2Test, HolderSearchVersionsFindEveryHolderInOrder) {
    std::mt19937_64 random(7);
    for (const std::size_t count : {0u, 1u, 3u, 4u, 5u, 8u, 37u, 301u}) {
        for (const std::uint64_t sparse : {0u, 1u}) {
            std::vector<std::uint64_t> words(count);
            for (auto& w : words) w = sparse ? random() & random() & random() : random();
            for (const int bit : {0, 1, 31, 62, 63}) {
                SCOPED_TRACE(::testing::Message() << count << " words, bit " << bit);
                std::vector<std::uint32_t> expected;
                for (std::size_t k = 0; k < count; ++k) {
                    if ((words[k] >> bit) & 1) expected.push_back(static_cast<std::uint32_t>(k));
                }
                for (const HolderSearch version : HolderSearchVersions()) {
                    std::vector<std::uint32_t> holders(count);
                    holders.resize(version(words.data(), count, bit, holders.data()));
                    EXPECT_EQ(holders, expected);
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrim::factor
