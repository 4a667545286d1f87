// base^e mod m for decimal-limb numbers, the exponent given as bits, most
// significant first ('1' is a one bit, every other character a zero bit).
//
// Paths: a modulus of one 64-bit word (Montgomery when odd, 128-bit remainder
// when even); an odd modulus of two words, up to 2^128, by two-word
// Montgomery; a larger odd modulus by word-array Montgomery (CIOS); a larger
// even modulus by decimal products and divisions.
#pragma once

#include <string_view>

#include "arith/natural.h"

namespace veltrim::arith {

// modulus must not be zero.  base may be larger than the modulus.
Natural ModularPower(const Natural& base, std::string_view bits, const Natural& modulus);

}  // namespace veltrim::arith
