// Whole numbers of any length as texts of decimal digits, units digit first.
//
// Every operation takes its operands by value and returns a fresh text; none
// keeps state.  Results follow the digit-by-digit rules of the calculator and
// cipher exactly, including what they give for empty operands and for texts
// that carry zeros at their high end.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrim {

// A whole number as stored: the units digit first, the most significant last.
// Canonical: at least one character and no '0' at the high end, except "0".
using DigitString = std::string;

// Raised when an operation reads a digit position that its text does not
// have: Increment of the empty text, and SubtractDigits of an empty first
// operand and a non-empty second one.
class OutOfRangeError : public std::out_of_range {
public:
    OutOfRangeError();
};

// n with the zeros at its high end removed: the canonical form of its value
// ("0" for a text of zeros only, or the empty text).
DigitString WithoutHighZeros(DigitString n);

// The characters of s in reverse order (written form <-> stored form).
std::string ReverseText(std::string_view s);

// True when s holds nothing but the digits '0'-'9' (the empty text too):
// what the calculator's boxes and the typed keys may hold.
bool HoldsOnlyDigits(std::string_view s);

// 1 when x is smaller than y, else 0.  Lengths decide before digits, so a
// text with high zeros counts as the larger one.
int IsLess(const DigitString& x, const DigitString& y);

// a + b, as long as the longer operand (high zeros kept), plus a carry digit.
DigitString AddDigits(const DigitString& a, const DigitString& b);

// s + 1.  Throws OutOfRangeError for the empty text.
DigitString Increment(const DigitString& s);

// a - b for a not smaller than b, high zeros removed.  When a is smaller the
// result is (a - b) modulo 10^(length of a), high zeros removed; equal texts
// give "0".  Throws OutOfRangeError when a is empty and b is not.
DigitString SubtractDigits(const DigitString& a, const DigitString& b);

// a * b.  ':' in b counts as the digit ten.  "0" times anything is "0"; an
// empty b gives the empty text; otherwise the product is written with at
// least (length of a) + (length of b) - 1 digits, zero-padded at the high end.
DigitString MultiplyDigits(const DigitString& a, const DigitString& b);

// The quotient of a by b for mode "shou", the remainder for mode "amari", and
// the empty text for any other mode.  A zero divisor gives quotient "0" and
// the dividend unchanged as remainder.
DigitString DivideDigits(const DigitString& a, const DigitString& b, std::string_view mode);

// Quotient and remainder of one division, with the results DivideDigits
// gives for "shou" and "amari".
struct QuotientRemainder {
    DigitString quotient;
    DigitString remainder;
};
QuotientRemainder DivideWithRemainder(const DigitString& a, const DigitString& b);

// The bits of n, least significant first; "0" for zero.
std::string ToBinary(const DigitString& n);

// base ^ exponent modulo modulus, the exponent given as bits, most
// significant first (only '1' counts as a one bit).  Modulus "0" leaves the
// power unreduced; an empty bit string gives "1".
DigitString PowerMod(const DigitString& base, std::string_view bits, const DigitString& modulus);

}  // namespace veltrim
