// The one place where texts of digit characters meet decimal limbs.  Texts
// are units digit first.  Both directions take linear time: every limb is
// nine characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "arith/natural.h"

namespace veltrim::arith {

// How a character other than '0'-'9' is read.  The digit operations read it
// as the digit zero; the factors of a product (and so the base of a power)
// read ':' as the digit ten, the value its code minus '0' gives.
enum class ColonReading { kZero, kTen };

// The value of the text.
Natural ParseDigits(std::string_view text, ColonReading colon = ColonReading::kZero);

// The digits of n, units first, zero-padded at the high end to at least
// min_length characters.  Zero with min_length 0 gives the empty text.
std::string FormatDigits(const Natural& n, std::size_t min_length);

// Number of decimal digits of n; 0 for zero.
std::size_t DigitCount(const Natural& n);

}  // namespace veltrim::arith
