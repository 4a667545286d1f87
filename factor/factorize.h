// The prime factorisation of a whole number of up to 120 digits, each prime
// with how it was found and how sure its primality is.
//
// Methods, each where it is fastest (the cutoffs are named in
// factorize.cpp, measured with bench/factor-compare.sh):
//   trial division by the primes below 10000;
//   perfect powers, by integer roots;
//   Pollard-Brent rho in Montgomery form, for every number of up to 62 bits
//   and, in a short first walk, factors of up to about seven digits of
//   larger ones;
//   the elliptic-curve method for factors of up to about 25 digits of
//   numbers from about 55 digits, before the sieve, for a small part of its
//   time;
//   the self-initialising quadratic sieve for the rest.
// Primality: proven below 2^64, Baillie-PSW (a strong probable prime) above.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arith/digit_string.h"
#include "arith/progress.h"

namespace veltrim::factor {

class RelationStore;

inline constexpr int kMaxFactorDigits = 120;

enum class FactorMethod {
    kTrialDivision,
    kPrimeInput,      // what remained of the number was prime
    kPerfectPower,
    kRho,
    kEllipticCurve,
    kQuadraticSieve,
};

enum class Certainty {
    kProven,    // below 2^64: the deterministic strong probable-prime test
    kProbable,  // from 2^64 up: a Baillie-PSW probable prime
};

struct PrimeFactor {
    DigitString prime;  // stored form, units first
    Certainty certainty = Certainty::kProven;
    FactorMethod method = FactorMethod::kTrialDivision;  // the split that set it free
};

enum class FactorStatus {
    kFactored,
    kCancelled,   // the progress answered false
    kNotNumber,   // empty, or a character other than a digit, or high zeros
    kTooLarge,    // more than kMaxFactorDigits digits
    kNotFactored, // a composite part that no method split (the sieve failed every attempt)
};

// A split that the quadratic sieve made: x^2 = y^2 (mod n) with x neither y
// nor -y, so that gcd(x - y, n) is a factor of n; stored forms.
struct SquareSplit {
    DigitString n, x, y, factor;
    std::uint32_t relations = 0;  // multiplied together for x and y
};

struct Factorization {
    FactorStatus status = FactorStatus::kFactored;
    std::vector<PrimeFactor> factors;  // ascending, repeated as often as they divide; empty for 0 and 1
    std::vector<SquareSplit> square_splits;  // the sieve's splits, in the order made
};

// The methods of a factorisation, in the order they are tried on a part of
// n: what the progress reports of the following pieces count (none for
// trial division, steps without a total for rho, curves for the elliptic
// curves, relations found of those needed for the sieve, whose linear
// algebra follows once they are all found).
enum class FactorStage { kTrialDivision, kRho, kEllipticCurves, kQuadraticSieve };

// Told as each method starts, from the factoring's calling thread.
class StageObserver {
public:
    virtual ~StageObserver() = default;
    virtual void Begin(FactorStage stage) = 0;
};

struct FactorOptions {
    // Threads that sieve; 0 takes one per processor, or one for numbers
    // below 115 bits (about 35 digits), which one thread sieves faster.
    int threads = 0;
    // Asked between pieces of a few milliseconds (done and total in units
    // the current method chooses: steps, relations); false stops the work.
    Progress* progress = nullptr;
    // When set, the sieve reads the relations an earlier run saved there
    // and saves those it finds (relation_file.h).
    RelationStore* relations = nullptr;
    // When set, told as each method starts.
    StageObserver* stages = nullptr;
    // False leaves the elliptic curves out: the sieve starts at once (the
    // other processes of an MPI run, while the first runs the curves).
    bool elliptic_curves = true;
};

// The processors of this machine (at least 1): the sieve's threads when
// none are asked for.
int Processors();

// A number as a user types it: white space around it and high zeros are
// allowed, nothing else but the digits.  The canonical stored form, or
// nullopt (for an empty text too).
std::optional<DigitString> ReadTypedNumber(std::string_view text);

// Whether `n` is a canonical stored digit string: digits only, at least
// one, and no high zero unless it is "0".
bool IsCanonical(const DigitString& n);

// Factors `n`, a canonical stored digit string.
Factorization Factorize(const DigitString& n, const FactorOptions& options = {});

std::string Describe(FactorMethod method);
std::string Describe(Certainty certainty);
std::string Describe(FactorStatus status);

}  // namespace veltrim::factor
