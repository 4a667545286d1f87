// The digit-string operations as a plain transcription of their digit-by-digit
// steps: one character per digit, a trial multiplication per quotient digit,
// two divisions per bit.  Slow and obviously faithful; the tests and
// benchmarks compare the fast operations of arith/ against it.
//
// DivideDigits (and so ToBinary and PowerMod) must only be given canonical
// operands, plus the empty text where noted: outside that form the literal
// trial loop does not always end.
#pragma once

#include <string>
#include <string_view>

#include "arith/digit_string.h"

namespace veltrim::literal {

std::string ReverseText(std::string_view s);
int IsLess(const DigitString& x, const DigitString& y);
DigitString AddDigits(const DigitString& a, const DigitString& b);
DigitString Increment(const DigitString& s);  // throws OutOfRangeError for ""
DigitString SubtractDigits(const DigitString& a, const DigitString& b);
DigitString MultiplyDigits(const DigitString& a, const DigitString& b);
// Canonical a and b only (b may be "0").
DigitString DivideDigits(const DigitString& a, const DigitString& b, std::string_view mode);
// Canonical n, or the empty text.
std::string ToBinary(const DigitString& n);
// Canonical base and modulus.
DigitString PowerMod(const DigitString& base, std::string_view bits, const DigitString& modulus);

}  // namespace veltrim::literal
