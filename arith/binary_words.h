// Decimal-limb numbers in binary: 64-bit words, least significant first, no
// high zero word.  Used where binary machine words pay off (the modular
// power) and for the bit expansion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arith/natural.h"

namespace veltrim::arith {

using Words = std::vector<std::uint64_t>;

// O(n^2) conversions, for numbers of up to a few thousand digits.
Words ToWords(const Natural& n);
Natural FromWords(const Words& w);

// The bits of n, least significant first; "0" for zero.  O(M(n) log n):
// splits n by powers 2^(64 * 2^j) with the fast division.
std::string BitExpansion(const Natural& n);

}  // namespace veltrim::arith
