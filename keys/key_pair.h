// Key creation: two probable primes p and q of the digit counts asked for,
// the modulus n = p * q, the public exponent e = 13 and the private exponent
// d = (k * phi + 1) / 13 for the smallest k from 1 up that makes the division
// exact, where phi = (p - 1) * (q - 1).
//
// One attempt reads the clock three times and seeds the generator with each
// reading in turn: with the first (then draws both candidates), with the
// second plus 1 (then searches p), with the third plus 2 (then searches q).
// When 13 divides phi no k exists: the attempt is abandoned, key creation
// waits until the clock reads a later second and starts a new attempt.  With
// a clock that stands still within an attempt (SteppingClock), the key
// depends on the starting second alone.
#pragma once

#include <cstdint>
#include <string>

#include "arith/digit_string.h"
#include "arith/progress.h"
#include "keys/key_clock.h"
#include "keys/prime_search.h"

namespace veltrim {

// The digit counts a key can be asked for (each prime may come out one
// digit longer).
inline constexpr int kMinPrimeDigits = 3;
inline constexpr int kMaxPrimeDigits = 16;

// A finished key.  Numbers are stored forms (units digit first); ReverseText
// gives the written form that is shown and saved.
struct KeyPair {
    DigitString p, q;  // the two primes, p != q
    DigitString e;     // always "31", the number 13
    DigitString n;     // p * q
    DigitString d;     // the private exponent, smaller than phi
    int e_bits = 0;    // bit lengths; e_bits is always 4
    int n_bits = 0;
    int d_bits = 0;
};

enum class KeyStatus {
    kCreated,
    kCancelled,      // the progress answered false
    kBadDigitCount,  // a digit count outside kMinPrimeDigits..kMaxPrimeDigits
};

struct KeyCreation {
    KeyStatus status = KeyStatus::kCreated;
    KeyPair key;                      // set only when status is kCreated
    int attempts = 0;                 // attempts begun, the abandoned ones included
    std::int64_t final_start = 0;     // first clock reading of the final attempt
};

// Told how key creation goes, step by step, so that its working can be
// shown as it happened (KeyWorkingRecorder keeps it).  The rounds of both
// prime searches come through SearchObserver::Round.
class KeyObserver : public SearchObserver {
public:
    // An attempt began: the generator was seeded with `seed` (from the clock
    // reading `reading`) and drew the two candidates.
    virtual void AttemptBegun(std::int64_t reading, std::uint32_t seed, const DigitString& candidate1,
                              const DigitString& candidate2) = 0;
    // The search for prime `which` (0 for p, 1 for q) begins from `start`,
    // the generator seeded with `seed` from the clock reading `reading`.
    virtual void SearchBegun(int which, std::int64_t reading, std::uint32_t seed, const DigitString& start) = 0;
    // The attempt ended without a key: 13 divides phi.
    virtual void AttemptAbandoned(const DigitString& phi) = 0;
};

// Makes a key pair with a first prime of `digits1` and a second of `digits2`
// digits.  `progress`, when given, is asked after every candidate rejected and
// during the wait after an abandoned attempt (done = candidates rejected,
// total = 0); key creation stops with kCancelled as soon as it answers false.
// `observer`, when given, is told every step.
KeyCreation CreateKeyPair(int digits1, int digits2, KeyClock& clock, Progress* progress = nullptr,
                          KeyObserver* observer = nullptr);

// A one-line English reason for a status other than kCreated.
std::string Describe(KeyStatus status);

}  // namespace veltrim
