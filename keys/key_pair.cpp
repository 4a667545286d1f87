#include "keys/key_pair.h"

#include <cassert>
#include <optional>

#include "keys/prime_search.h"
#include "keys/random_source.h"

namespace veltrim {
namespace {

const DigitString kPublicExponent = "31";  // 13, units first

// Counts the candidates rejected over all prime searches of one key creation
// and reports that count to the caller's progress.
class CandidateTally final : public Progress {
public:
    explicit CandidateTally(Progress* outer) : outer_(outer) {}

    // Called by the prime search once per rejected candidate.
    bool Report(std::uint64_t, std::uint64_t) override {
        ++rejected_;
        return KeepGoing(outer_, rejected_, 0);
    }

    Progress* outer() const { return outer_; }
    std::uint64_t rejected() const { return rejected_; }

private:
    Progress* outer_;
    std::uint64_t rejected_ = 0;
};

// Passes the clock's questions on during a wait, with the count so far.
class WaitReport final : public Progress {
public:
    explicit WaitReport(const CandidateTally& tally) : tally_(tally) {}
    bool Report(std::uint64_t, std::uint64_t) override {
        return KeepGoing(tally_.outer(), tally_.rejected(), 0);
    }

private:
    const CandidateTally& tally_;
};

enum class AttemptEnd { kKey, kAbandoned, kCancelled };

struct Attempt {
    AttemptEnd end = AttemptEnd::kKey;
    std::int64_t first_reading = 0;
    std::int64_t last_reading = 0;
    KeyPair key;
};

std::uint32_t SeedFrom(std::int64_t second, std::uint32_t offset) {
    return static_cast<std::uint32_t>(second) + offset;  // wraps modulo 2^32
}

int BitLength(const DigitString& n) { return static_cast<int>(ToBinary(n).size()); }

// d for e = 13: (k * phi + 1) / 13 for the first k from 1 up whose remainder
// is 0.  A remainder of 1 comes first (at k = 1) exactly when 13 divides phi,
// and then no k gives 0: nullopt.  Otherwise k stays at most 12.
std::optional<DigitString> PrivateExponent(const DigitString& phi) {
    for (int k = 1;; ++k) {
        assert(k <= 12);
        const QuotientRemainder qr = DivideWithRemainder(
            Increment(MultiplyDigits(ReverseText(std::to_string(k)), phi)), kPublicExponent);
        if (qr.remainder == "1") return std::nullopt;
        if (qr.remainder == "0") return qr.quotient;
    }
}

Attempt Cancelled() {
    Attempt attempt;
    attempt.end = AttemptEnd::kCancelled;
    return attempt;
}

Attempt RunAttempt(int digits1, int digits2, KeyClock& clock, RandomSource& random, CandidateTally& tally,
                   KeyObserver* observer) {
    Attempt attempt;
    attempt.first_reading = clock.Now();
    random.SeedRandom(SeedFrom(attempt.first_reading, 0));
    const DigitString c1 = random.RandomDigits(digits1);
    const DigitString c2 = random.RandomDigits(digits2);
    if (observer != nullptr) observer->AttemptBegun(attempt.first_reading, SeedFrom(attempt.first_reading, 0), c1, c2);

    const std::int64_t p_reading = clock.Now();
    random.SeedRandom(SeedFrom(p_reading, 1));
    if (observer != nullptr) observer->SearchBegun(0, p_reading, SeedFrom(p_reading, 1), c1);
    std::optional<DigitString> p = NextProbablePrime(c1, random, &tally, observer);
    if (!p) return Cancelled();

    attempt.last_reading = clock.Now();
    random.SeedRandom(SeedFrom(attempt.last_reading, 2));
    if (observer != nullptr) observer->SearchBegun(1, attempt.last_reading, SeedFrom(attempt.last_reading, 2), c2);
    std::optional<DigitString> q = NextProbablePrime(c2, random, &tally, observer);
    // Equal primes would make n a square: search on from the next number of
    // q's sequence, the generator going on, until the primes differ.
    while (q && *q == *p) q = NextProbablePrime(NextSearchCandidate(*q), random, &tally, observer);
    if (!q) return Cancelled();

    const DigitString phi = MultiplyDigits(SubtractDigits(*p, "1"), SubtractDigits(*q, "1"));
    std::optional<DigitString> d = PrivateExponent(phi);
    if (!d) {
        if (observer != nullptr) observer->AttemptAbandoned(phi);
        attempt.end = AttemptEnd::kAbandoned;
        return attempt;
    }

    KeyPair& key = attempt.key;
    key.p = *p;
    key.q = *q;
    key.e = kPublicExponent;
    key.n = MultiplyDigits(*p, *q);
    key.d = *d;
    key.e_bits = BitLength(key.e);
    key.n_bits = BitLength(key.n);
    key.d_bits = BitLength(key.d);
    return attempt;
}

}  // namespace

KeyCreation CreateKeyPair(int digits1, int digits2, KeyClock& clock, Progress* progress, KeyObserver* observer) {
    KeyCreation creation;
    for (int digits : {digits1, digits2}) {
        if (digits < kMinPrimeDigits || digits > kMaxPrimeDigits) {
            creation.status = KeyStatus::kBadDigitCount;
            return creation;
        }
    }
    RandomSource random;
    CandidateTally tally(progress);
    WaitReport wait_report(tally);
    for (;;) {
        ++creation.attempts;
        Attempt attempt = RunAttempt(digits1, digits2, clock, random, tally, observer);
        if (attempt.end == AttemptEnd::kCancelled) {
            creation.status = KeyStatus::kCancelled;
            return creation;
        }
        if (attempt.end == AttemptEnd::kKey) {
            creation.key = std::move(attempt.key);
            creation.final_start = attempt.first_reading;
            return creation;
        }
        // Within the same second the attempt would come out the same.
        if (!clock.WaitUntilAfter(attempt.last_reading, &wait_report)) {
            creation.status = KeyStatus::kCancelled;
            return creation;
        }
    }
}

std::string Describe(KeyStatus status) {
    switch (status) {
        case KeyStatus::kCreated: return "key created";
        case KeyStatus::kCancelled: return "key creation cancelled";
        case KeyStatus::kBadDigitCount: 
            return "digit counts must be from " + std::to_string(kMinPrimeDigits) + " to " +
                   std::to_string(kMaxPrimeDigits);
    }
    return "unknown key creation status";
}

}  // namespace veltrim
