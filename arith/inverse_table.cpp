/*
 * Runs the extended Euclidean algorithm on a and m as a table of signed rows, each keeping
 * remainder = s * m + t * a. Row 0 is m, row 1 is a mod m, and each later row divides the two
 * before it, records the quotient and those rows' indices, and takes s and t from them as x - q *
 * y. The last row's remainder is the gcd; when it is "1", the last t, reduced into [0, m), is a's
 * inverse, checked by dividing a times it by m.
 */
#include "arith/inverse_table.h"

#include <cassert>

namespace veltrim {
namespace {

bool IsZero(const DigitString& n) { return n == "0"; }

// Zero keeps its sign unchanged, so negating never makes a negative zero.
SignedDigits Negated(SignedDigits x) {
    if (!IsZero(x.magnitude)) x.negative = !x.negative;
    return x;
}

SignedDigits Sum(const SignedDigits& x, const SignedDigits& y) {
    if (x.negative == y.negative) return {WithoutHighZeros(AddDigits(x.magnitude, y.magnitude)), x.negative};
    // Opposite signs: the larger magnitude keeps its sign.
    const bool x_smaller = IsLess(x.magnitude, y.magnitude) == 1;
    const SignedDigits& big = x_smaller ? y : x;
    const SignedDigits& small = x_smaller ? x : y;
    SignedDigits result{WithoutHighZeros(SubtractDigits(big.magnitude, small.magnitude)), big.negative};
    // Equal magnitudes cancel to "0", which is kept non-negative.
    if (IsZero(result.magnitude)) result.negative = false;
    return result;
}

// x - q * y.
SignedDigits MinusMultiple(const SignedDigits& x, const DigitString& q, const SignedDigits& y) {
    const SignedDigits product{WithoutHighZeros(MultiplyDigits(y.magnitude, q)), y.negative};
    return Sum(x, Negated(IsZero(product.magnitude) ? SignedDigits{} : product));
}

// Row 0 (m = 1 * m + 0 * a) or row 1 (a = 0 * m + 1 * a).
InverseTableRow GivenRow(const DigitString& remainder, bool is_m) {
    InverseTableRow row;
    row.remainder = remainder;
    (is_m ? row.s : row.t).magnitude.front() = '1';
    return row;
}

}  // namespace

InverseTable MakeInverseTable(const DigitString& a, const DigitString& m) {
    assert(IsLess("1", m) == 1);
    InverseTable table;
    table.a = a;
    table.m = m;
    table.rows.push_back(GivenRow(m, true));
    const DigitString first = WithoutHighZeros(DivideWithRemainder(a, m).remainder);
    // When m divides a, only row 0 is kept: the loop is skipped, the gcd is m, and since m is
    // above 1 there is no inverse.
    if (!IsZero(first)) table.rows.push_back(GivenRow(first, false));
    while (table.rows.size() >= 2) {
        const std::size_t i = table.rows.size();
        const InverseTableRow& two_back = table.rows[i - 2];
        const InverseTableRow& one_back = table.rows[i - 1];
        const QuotientRemainder qr = DivideWithRemainder(two_back.remainder, one_back.remainder);
        const DigitString remainder = WithoutHighZeros(qr.remainder);
        if (IsZero(remainder)) break;  // one_back's remainder is the gcd
        InverseTableRow row;
        row.quotient = WithoutHighZeros(qr.quotient);
        row.remainder = remainder;
        row.s = MinusMultiple(two_back.s, row.quotient, one_back.s);
        row.t = MinusMultiple(two_back.t, row.quotient, one_back.t);
        row.from_rows[0] = static_cast<int>(i - 2);
        row.from_rows[1] = static_cast<int>(i - 1);
        table.rows.push_back(std::move(row));
    }
    const InverseTableRow& last = table.rows.back();
    table.gcd = last.remainder;
    table.invertible = table.gcd == "1";
    if (table.invertible) {
        const DigitString t = WithoutHighZeros(DivideWithRemainder(last.t.magnitude, m).remainder);
        // A negative t is moved into [0, m): for a = 3, m = 7 the last row is 1 = 1 * 7 - 2 * 3,
        // so t mod 7 = 2 and the inverse is 7 - 2 = 5; then 3 * 5 = 15 = 2 * 7 + 1.
        table.inverse = last.t.negative && !IsZero(t) ? WithoutHighZeros(SubtractDigits(m, t)) : t;
        table.product = WithoutHighZeros(MultiplyDigits(a, table.inverse));
        const QuotientRemainder qr = DivideWithRemainder(table.product, m);
        table.product_multiple = WithoutHighZeros(qr.quotient);
        table.product_mod_m = WithoutHighZeros(qr.remainder);
    }
    return table;
}

}  // namespace veltrim
