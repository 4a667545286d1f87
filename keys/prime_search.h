// The probable-prime search: from an odd candidate, the first number of its
// search sequence that passes ten strong probable-prime (Miller-Rabin)
// rounds with random bases from 3 to 100.
//
// The search sequence of n is n, then n + 2, n + 4, ... with every number
// after n that ends in 5 left out.  The bases come from the generator as the
// caller seeded it, in one continuing sequence: for each rejected candidate
// the bases of its rounds up to and including the first failed one, then ten
// bases for the number returned.  The search never seeds the generator.
#pragma once

#include <optional>
#include <string>

#include "arith/digit_string.h"
#include "arith/progress.h"
#include "keys/random_source.h"

namespace veltrim {

// Told of every strong probable-prime round a search runs, as it ends, so
// that the search can be shown as it happened.
class SearchObserver {
public:
    virtual ~SearchObserver() = default;
    // `candidate` was tested with `base`; `passed` is false when the base
    // witnessed it composite (the last round of that candidate).
    virtual void Round(const DigitString& candidate, int base, bool passed) = 0;
};

// The first number of the search sequence of n that passes all ten rounds.
//
// n is a canonical DigitString; the key creation passes odd candidates of at
// least three digits, for which every base is smaller than n.  Outside that:
// an even n starts the search at n + 1, and a value below 3 starts it at 3; a
// base that is a multiple of the candidate (possible only below 101) passes
// its round, as it tells nothing about the candidate.
DigitString NextProbablePrime(const DigitString& n, RandomSource& random);

// The same search, reporting to `progress` after every candidate rejected
// (done = candidates tested so far, total = 0).  Returns nullopt as soon as
// the progress answers false.  `observer`, when given, is told every round.
std::optional<DigitString> NextProbablePrime(const DigitString& n, RandomSource& random,
                                             Progress* progress, SearchObserver* observer = nullptr);

// The number after n in a search sequence: n + 2, and + 2 again while the
// result ends in 5.  n is odd and canonical.
DigitString NextSearchCandidate(const DigitString& n);

// n - 1 = 2^s * d with d odd, d given by its bits.
struct TwoPowerSplit {
    int s = 0;
    std::string d_bits;  // the bits of d, least significant first, as ToBinary gives them
};

// s and d for an odd n of at least 3, both read off the bits of n - 1: s is
// the number of its low zero bits, d the bits above them.
TwoPowerSplit SplitMinusOne(const DigitString& n);

}  // namespace veltrim
