// The extended Euclidean algorithm for the inverse of a modulo m, kept as a
// table of its rows so that it can be shown: each row's quotient, remainder
// and the two coefficients with remainder = s * m + t * a.
//
// Row 0 is (m, s = 1, t = 0), row 1 is (a mod m, s = 0, t = 1); every later
// row i divides the remainder of row i - 2 by that of row i - 1, and takes
// its coefficients as row i - 2's minus the quotient times row i - 1's.  The
// table ends at the row whose remainder divides the one before it (the gcd):
// when that is 1, its t is the inverse of a, up to a multiple of m.
#pragma once

#include <vector>

#include "arith/digit_string.h"

namespace veltrim {

// A whole number with a sign; the magnitude is canonical, and zero is never
// negative.
struct SignedDigits {
    DigitString magnitude = "0";
    bool negative = false;
};

struct InverseTableRow {
    DigitString quotient;   // empty for rows 0 and 1, which are given, not divided
    DigitString remainder;  // canonical, units first like every number here
    SignedDigits s, t;      // remainder = s * m + t * a
    // The rows this row is made from (i - 2 and i - 1); -1 for rows 0 and 1.
    int from_rows[2] = {-1, -1};
};

struct InverseTable {
    DigitString a, m;  // as given, canonical
    std::vector<InverseTableRow> rows;
    DigitString gcd;        // the last row's remainder
    bool invertible = false;  // gcd is 1
    // Set when invertible: the last row's t brought into 0 .. m - 1 (t + m
    // when t is negative), a * inverse = k * m + 1, k, and that product
    // modulo m, which is 1.
    DigitString inverse, product, product_multiple, product_mod_m;
};

// The table for a modulo m, m > 1 and a canonical.  A multiple of m (a
// remainder of 0 in row 1) ends the table at row 0 with the gcd m.
InverseTable MakeInverseTable(const DigitString& a, const DigitString& m);

}  // namespace veltrim
