// The polynomials of the self-initialising quadratic sieve:
// g(x) = ((A x + B)^2 - k n) / A = (A x + 2 B) x + C, with A the product of
// s factor-base primes near a target and B^2 = k n mod A.  Each A gives
// 2^(s-1) values of B, visited in Gray-code order, so that each switch
// moves every root by one addition (the self-initialisation).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "factor/factor_base.h"
#include "factor/wide.h"

namespace veltrim::factor {

// Where A's primes come from: s of them, s - 1 drawn from the base primes
// [low, high) (at least s of them usable) and the last chosen to bring the
// product nearest 2^target_log2.
struct AChoice {
    int s;
    double target_log2;
    std::uint32_t low, high;
};

// The window of A's primes for k n of `kn_bits` bits and an interval
// [-m, m); s = 0 when the base holds too few usable primes for any A.
AChoice ChooseAWindow(const FactorBase& base, int kn_bits, int m);

// The polynomials of one thread, one A at a time, and the roots of each
// base prime for the current one.
class Polynomials {
public:
    Polynomials(const Wide& kn, const FactorBase& base, const AChoice& choice, int m);

    // Draws the A numbered `index` (a few tries, each from the same
    // sequence of the index) and, once `claim` takes one as new, sets up
    // its first polynomial: B, A^-1 and 2 B_l A^-1 modulo every prime, and
    // the roots.  False when no try gave a new A.
    bool ChooseA(std::uint64_t index, const std::function<bool(const Wide&)>& claim);

    // The polynomials of an A.
    std::uint32_t PolynomialsPerA() const { return std::uint32_t{1} << (s_ - 1); }

    // Gray-code step i (1 <= i < PolynomialsPerA()): the next B and its roots.
    void NextB(std::uint32_t i);

    // C = (B^2 - k n) / A of the current polynomial, and its values' form.
    void SetC();

    // Where p_k divides g: x + M modulo p_k, for every base prime (padded
    // like the float primes).
    const std::vector<std::uint32_t>& roots1() const { return root1_; }
    const std::vector<std::uint32_t>& roots2() const { return root2_; }
    // 1 for the base primes without roots for this A (-1, 2, those of k
    // and of A).
    const std::vector<std::uint8_t>& skip() const { return skip_; }

    // The base indices of A's primes, ascending.
    const std::vector<std::uint32_t>& q() const { return q_; }
    const Wide& a() const { return a_; }
    const Signed& b() const { return b_; }
    const Signed& two_b() const { return two_b_; }
    const Signed& c() const { return c_; }
    // Whether g(x) is found and divided in 128 bits, with A, 2 B and C then.
    bool small_values() const { return small_values_; }
    i128 a_small() const { return a_small_; }
    i128 two_b_small() const { return two_b_small_; }
    i128 c_small() const { return c_small_; }
    // 2 B and C modulo each prime of A, when the values are not small.
    const std::vector<std::pair<u64, u64>>& q_terms() const { return q_terms_; }

private:
    void InitialiseA();

    const Wide kn_;
    const FactorBase& base_;
    const int s_;
    const double target_a_log2_;
    const std::uint32_t q_low_, q_high_;
    const int m_;
    std::vector<std::uint32_t> q_;
    Wide a_;
    Signed b_, two_b_, c_;
    bool small_values_ = false;
    i128 a_small_ = 0, two_b_small_ = 0, c_small_ = 0;
    std::vector<Wide> b_parts_;
    std::vector<u64> q_values_, gammas_;  // the primes of A and their gamma_l
    std::vector<std::uint32_t> root1_, root2_;
    std::vector<std::uint32_t> ainv2b_;  // [l * f + k] = 2 B_l A^-1 mod p_k, 0 for the primes without roots
    std::vector<std::uint8_t> skip_;
    std::vector<std::uint32_t> skipped_q_;  // the primes of A that skip_ holds
    std::vector<std::pair<u64, u64>> q_terms_;
};

}  // namespace veltrim::factor
