#include "keys/prime_search.h"

#include <cassert>
#include <cstdint>
#include <string>

namespace veltrim {
namespace {

constexpr int kRounds = 10;
constexpr int kLowestBase = 3;
constexpr int kHighestBase = 100;

bool IsEven(const DigitString& n) { return (n.front() - '0') % 2 == 0; }

// The search is compiled twice, with an observer and without; the helpers of
// its loop are inlined into both, so that the search without one pays
// nothing for the other.

// n - 1 for an odd n: only the units digit changes, never with a borrow.
[[gnu::always_inline]] inline DigitString MinusOneOfOdd(const DigitString& n) {
    DigitString m = n;
    --m.front();
    return m;
}

// One strong probable-prime round of n with base b, d's bits most
// significant first.  True when the round passes.
[[gnu::always_inline]] inline bool PassesRound(const DigitString& n, const DigitString& n_minus_1, int s,
                                               const std::string& d_bits_msb_first, int b) {
    const DigitString base = ReverseText(std::to_string(b));
    // A base that is a multiple of n (only possible below 101) says nothing.
    if (IsLess(base, n) == 0 && DivideWithRemainder(base, n).remainder == "0") return true;

    DigitString x = PowerMod(base, d_bits_msb_first, n);
    int r = 0;
    while (r < s && x != "1" && x != n_minus_1) {
        x = DivideWithRemainder(MultiplyDigits(x, x), n).remainder;
        ++r;
    }
    // Needing the s-th squaring at all, or reaching 1 by squaring without
    // passing n - 1 (a non-trivial square root of 1), proves n composite.
    if (r == s) return false;
    if (r != 0 && x == "1") return false;
    return true;
}

// Ten rounds, each drawing its base first; stops at the first failed round
// so that no further base is drawn for a composite.  `on_round` is told each
// round; the search without an observer is compiled with one that does
// nothing.
template <typename OnRound>
bool PassesAllRounds(const DigitString& n, RandomSource& random, OnRound& on_round) {
    const DigitString n_minus_1 = MinusOneOfOdd(n);
    const TwoPowerSplit split = SplitMinusOne(n);
    const std::string bits = ReverseText(split.d_bits);
    for (int round = 1; round <= kRounds; ++round) {
        int b;
        do {
            b = random.NextRandom();
        } while (b < kLowestBase || b > kHighestBase);
        const bool passed = PassesRound(n, n_minus_1, split.s, bits, b);
        on_round(n, b, passed);
        if (!passed) return false;
    }
    return true;
}

// Where the search begins: n itself when it is odd and at least 3.
DigitString SearchStart(const DigitString& n) {
    if (IsLess(n, "3") == 1) return "3";
    if (IsEven(n)) return Increment(n);
    return n;
}

}  // namespace

DigitString NextSearchCandidate(const DigitString& n) {
    DigitString next = AddDigits(n, "2");
    while (next.front() == '5') next = AddDigits(next, "2");
    return next;
}

TwoPowerSplit SplitMinusOne(const DigitString& n) {
    assert(!IsEven(n) && IsLess(n, "3") == 0);
    const std::string bits = ToBinary(MinusOneOfOdd(n));
    const std::size_t s = bits.find('1');
    return {static_cast<int>(s), bits.substr(s)};
}

namespace {

template <typename OnRound>
std::optional<DigitString> Search(const DigitString& n, RandomSource& random, Progress* progress, OnRound on_round) {
    DigitString candidate = SearchStart(n);
    for (std::uint64_t tested = 1;; ++tested) {
        if (PassesAllRounds(candidate, random, on_round)) return candidate;
        if (!KeepGoing(progress, tested, 0)) return std::nullopt;
        candidate = NextSearchCandidate(candidate);
    }
}

}  // namespace

std::optional<DigitString> NextProbablePrime(const DigitString& n, RandomSource& random,
                                             Progress* progress, SearchObserver* observer) {
    if (observer == nullptr) return Search(n, random, progress, [](const DigitString&, int, bool) {});
    return Search(n, random, progress,
                  [observer](const DigitString& candidate, int base, bool passed) { observer->Round(candidate, base, passed); });
}

DigitString NextProbablePrime(const DigitString& n, RandomSource& random) {
    return *NextProbablePrime(n, random, nullptr);
}

}  // namespace veltrim
