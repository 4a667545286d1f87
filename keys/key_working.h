// The working of one key creation, kept as data while the real key creation
// runs: the clock readings and seeds, the candidates each prime search drew
// and the base that proved each rejected one composite, the ten bases the
// accepted primes passed, and the extended Euclidean table that gives d as
// the inverse of 13 modulo phi, checked against the key made.
//
// Nothing here computes a key: KeyWorkingRecorder is the observer that
// CreateKeyPair tells of its steps, and costs nothing when not passed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "arith/digit_string.h"
#include "arith/inverse_table.h"
#include "keys/key_pair.h"
#include "keys/prime_search.h"

namespace veltrim {

// One number a prime search tested and the bases it drew for it, in order.
struct CandidateWorking {
    DigitString value;
    std::vector<int> bases;
    // True when every round passed.  A candidate in a search's rejected list
    // that passed was a q equal to p, which the search went on from.
    bool passed = false;
    // For the rejected candidates kept: the smallest prime below 100 that
    // divides it, 0 when none does.  The search itself does no trial
    // division: this only says how plainly composite the number was.
    int small_factor = 0;
};

struct PrimeSearchWorking {
    std::int64_t reading = 0;  // the clock reading the seed came from
    std::uint32_t seed = 0;
    DigitString start;         // the candidate drawn for this prime
    std::uint64_t rejected = 0;  // every candidate tested and not taken
    // Of those, how many each round rejected: [0] the first base, and so on.
    std::array<std::uint64_t, 10> rejected_in_round{};
    // The first kSampleSize rejected candidates with their bases; the last
    // base of each is the witness that it is composite.
    std::vector<CandidateWorking> sample;
    CandidateWorking accepted;  // the prime, with the ten bases it passed

    static constexpr std::size_t kSampleSize = 32;
};

struct AttemptWorking {
    std::int64_t reading = 0;  // the first clock reading of the attempt
    std::uint32_t seed = 0;    // the seed the two candidates were drawn with
    DigitString candidate1, candidate2;
    PrimeSearchWorking p, q;
    bool abandoned = false;    // 13 divided phi
    DigitString abandoned_phi;
};

struct KeyWorking {
    std::vector<AttemptWorking> attempts;  // the last one made the key
    DigitString n, p_minus_1, q_minus_1, phi;
    InverseTable table;          // 13 modulo phi
    bool table_gives_d = false;  // the table's inverse is the key's d
};

// The observer that keeps the working of one key creation.
class KeyWorkingRecorder final : public KeyObserver {
public:
    void AttemptBegun(std::int64_t reading, std::uint32_t seed, const DigitString& candidate1,
                      const DigitString& candidate2) override;
    void SearchBegun(int which, std::int64_t reading, std::uint32_t seed, const DigitString& start) override;
    void AttemptAbandoned(const DigitString& phi) override;
    void Round(const DigitString& candidate, int base, bool passed) override;

    // The working of the finished key: the attempts recorded, and n, phi and
    // the table from the key's primes.
    KeyWorking Finish(const KeyPair& key);

private:
    // Files the candidate under test with its search.
    void CloseCandidate();

    std::vector<AttemptWorking> attempts_;
    PrimeSearchWorking* search_ = nullptr;
    CandidateWorking current_;
};

// Key creation as CreateKeyPair does it, with its working kept.  `working`
// is filled only when the key is created.
KeyCreation CreateKeyPairWithWorking(int digits1, int digits2, KeyClock& clock, Progress* progress,
                                     KeyWorking& working);

// n, phi and the table of 13 modulo phi for two primes, with `d` checked
// against the table: the part of the working that a key recovered from its
// public key shares with key creation.
KeyWorking PrivateExponentWorking(const DigitString& p, const DigitString& q, const DigitString& e,
                                  const DigitString& d);

}  // namespace veltrim
