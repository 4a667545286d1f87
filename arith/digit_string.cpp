// The digit-string operations, with the exact text rules of their digit-by-
// digit steps: products, quotients and powers computed on decimal limbs
// (natural.h) in between, sums and differences in one pass over the texts.
//
// Characters other than '0'-'9': every operation reads them as '0', as if
// the text had been written with that digit (a zero is what adds nothing and
// keeps every position in place); only the factors of MultiplyDigits, and so
// the base of PowerMod, read ':' as ten, its code minus '0', which the long
// division's tenth trial product relies on.  Results hold digits only.
#include "arith/digit_string.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "arith/arith_internal.h"
#include "arith/binary_words.h"
#include "arith/decimal_text.h"
#include "arith/power_mod.h"

namespace veltrim {
namespace {

using arith::ColonReading;
using arith::Natural;

constexpr arith::Limb kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                        1000000000};

// Longest text that PowerMod builds without a modulus to reduce by.
constexpr std::size_t kMaxUnreducedDigits = std::size_t{1} << 26;

// The text as the operations read it (see the top of this file).  Returns s
// itself when it holds nothing else than digits, otherwise a copy in buffer.
const DigitString& AsRead(const DigitString& s, ColonReading colon, DigitString& buffer) {
    // ':' is the character after '9'.
    if (arith::AllWithinDigitRange(s, colon == ColonReading::kTen ? 10 : 9)) return s;
    buffer = s;
    for (char& c : buffer) {
        if (!((c >= '0' && c <= '9') || (c == ':' && colon == ColonReading::kTen))) c = '0';
    }
    return buffer;
}

Natural Value(const DigitString& s, ColonReading colon = ColonReading::kZero) {
    return arith::ParseDigits(s, colon);
}

// The modular power with a zero-valued modulus: a remainder by zero is the
// dividend unchanged, so no squaring or product is ever reduced, and
// the running value is the plain power and its text keeps the zeros the
// products pad it with.  A running text is (value, length), written
// zero-padded; "0" itself is (0, 1) and stays "0".
DigitString UnreducedPower(const DigitString& base, std::string_view bits) {
    if (base.empty()) {
        // The first '1' bit multiplies "1" by "", giving "", which stays "".
        return bits.find('1') == std::string_view::npos ? "1" : "";
    }
    const Natural b = Value(base, ColonReading::kTen);
    Natural x = Natural::FromWord(1);
    std::size_t length = 1;
    auto is_zero_text = [&] { return x.IsZero() && length == 1; };
    auto check = [](std::size_t next) {
        if (next > kMaxUnreducedDigits) throw std::length_error("PowerMod: the power without a modulus is too long");
    };
    for (char bit : bits) {
        if (!is_zero_text()) {
            check(2 * length - 1);
            x = arith::Multiply(x, x);
            length = std::max(2 * length - 1, arith::DigitCount(x));
        }
        if (bit == '1' && !is_zero_text()) {
            if (base == "0") {
                x = Natural();
                length = 1;
            } else {
                check(length + base.size() - 1);
                x = arith::Multiply(x, b);
                length = std::max(length + base.size() - 1, arith::DigitCount(x));
            }
        }
    }
    return arith::FormatDigits(x, length);
}

// The modular power of the empty base: the running text is "1" or "0" until
// a '1' bit multiplies a text other than "0" by "", which gives "" for good.
DigitString EmptyBasePower(std::string_view bits, const Natural& modulus) {
    const bool modulus_one = modulus == Natural::FromWord(1);
    bool empty = false, zero = false;
    for (char bit : bits) {
        if (bit == '1' && !empty && !zero) empty = true;
        if (!empty && modulus_one) zero = true;
    }
    if (empty) return "";
    return zero ? "0" : "1";
}

}  // namespace

OutOfRangeError::OutOfRangeError() : std::out_of_range("範囲チェックエラー") {}

DigitString WithoutHighZeros(DigitString n) {
    while (n.size() > 1 && n.back() == '0') n.pop_back();
    if (n.empty()) n.push_back('0');  // push_back, not = "0": GCC 12 warns falsely (-Wrestrict)
    return n;
}

std::string ReverseText(std::string_view s) {
    const std::size_t n = s.size();
    std::string reversed(n, '\0');
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {  // eight characters at a time, their order swapped
        std::uint64_t word;
        std::memcpy(&word, s.data() + n - i - 8, 8);
        word = __builtin_bswap64(word);
        std::memcpy(reversed.data() + i, &word, 8);
    }
    for (; i < n; ++i) reversed[i] = s[n - 1 - i];
    return reversed;
}

bool HoldsOnlyDigits(std::string_view s) {
    return arith::AllWithinDigitRange(s, 9);
}

int IsLess(const DigitString& x, const DigitString& y) {
    if (x.size() != y.size()) return x.size() < y.size() ? 1 : 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]) ? 1 : 0;
    }
    return 0;
}

// Sums and differences take one pass over the texts, nine digits at a time,
// without building numbers: they are linear either way.

DigitString AddDigits(const DigitString& a, const DigitString& b) {
    DigitString ba, bb;
    const DigitString& x = AsRead(a, ColonReading::kZero, ba);
    const DigitString& y = AsRead(b, ColonReading::kZero, bb);
    // As long as the longer operand (high zeros kept), plus a carry digit.
    const std::size_t n = std::max(x.size(), y.size());
    DigitString sum;
    sum.reserve(n + 1);  // room for the carry digit: no second copy
    sum.assign(n, '0');
    arith::Limb carry = 0;
    for (std::size_t i = 0; i * arith::kLimbDigits < n; ++i) {
        const std::size_t count = std::min<std::size_t>(arith::kLimbDigits, n - i * arith::kLimbDigits);
        const arith::Limb limit = kPowersOfTen[count];
        arith::Limb s = arith::ReadLimb(x, i) + arith::ReadLimb(y, i) + carry;
        carry = s >= limit;
        s -= carry * limit;
        arith::WriteLimb(sum.data() + i * arith::kLimbDigits, s, count);
    }
    if (carry != 0) sum += '1';
    return sum;
}

DigitString Increment(const DigitString& s) {
    if (s.empty()) throw OutOfRangeError();
    DigitString buffer;
    DigitString result = AsRead(s, ColonReading::kZero, buffer);
    for (char& c : result) {
        if (c != '9') {
            ++c;
            return result;
        }
        c = '0';
    }
    result += '1';
    return result;
}

DigitString SubtractDigits(const DigitString& a, const DigitString& b) {
    DigitString ba, bb;
    const DigitString& x = AsRead(a, ColonReading::kZero, ba);
    const DigitString& y = AsRead(b, ColonReading::kZero, bb);
    if (x == y) return "0";
    if (x.empty()) throw OutOfRangeError();
    // (a - b) modulo 10^(length of a): only the first (length of a) digits
    // of b take part and the last borrow is dropped.  High zeros removed:
    // zero is the empty text.
    const std::size_t n = x.size();
    const std::string_view subtrahend = std::string_view(y).substr(0, n);
    DigitString difference(n, '0');
    arith::Limb borrow = 0;
    for (std::size_t i = 0; i * arith::kLimbDigits < n; ++i) {
        const std::size_t count = std::min<std::size_t>(arith::kLimbDigits, n - i * arith::kLimbDigits);
        const std::int64_t limit = kPowersOfTen[count];
        std::int64_t d = std::int64_t{arith::ReadLimb(x, i)} - arith::ReadLimb(subtrahend, i) - borrow;
        borrow = d < 0;
        d += borrow * limit;
        arith::WriteLimb(difference.data() + i * arith::kLimbDigits, static_cast<arith::Limb>(d), count);
    }
    const std::size_t last = difference.find_last_not_of('0');
    difference.resize(last == std::string::npos ? 0 : last + 1);
    return difference;
}

DigitString MultiplyDigits(const DigitString& a, const DigitString& b) {
    DigitString ba, bb;
    const DigitString& x = AsRead(a, ColonReading::kTen, ba);
    const DigitString& y = AsRead(b, ColonReading::kTen, bb);
    if (x == "0" || y == "0") return "0";
    if (y.empty()) return "";
    // At least (length of a) + (length of b) - 1 digits, zero-padded; an
    // empty a gives that many zeros.  (With ':' a digit-by-digit row would
    // carry a ten into the next place; what is given is the true product of
    // the values, in plain digits.)
    return arith::FormatDigits(arith::Multiply(Value(x, ColonReading::kTen), Value(y, ColonReading::kTen)),
                               x.size() + y.size() - 1);
}

QuotientRemainder DivideWithRemainder(const DigitString& a, const DigitString& b) {
    DigitString ba, bb;
    const DigitString& x = AsRead(a, ColonReading::kZero, ba);
    const DigitString& y = AsRead(b, ColonReading::kZero, bb);
    // Both operands are read by their value.  A zero-valued divisor ("0",
    // "00", the empty text) divides like "0": quotient "0", the dividend
    // unchanged.  Otherwise both results are canonical, except that the
    // empty dividend stays the empty remainder (it is below any divisor).
    // For canonical operands this is exactly the long division's result.
    const Natural divisor = Value(y);
    if (divisor.IsZero()) return {"0", x};
    const arith::NaturalDivision d = arith::DivRem(Value(x), divisor);
    return {arith::FormatDigits(d.quotient, 1), x.empty() ? DigitString() : arith::FormatDigits(d.remainder, 1)};
}

DigitString DivideDigits(const DigitString& a, const DigitString& b, std::string_view mode) {
    if (mode == "shou") return DivideWithRemainder(a, b).quotient;
    if (mode == "amari") return DivideWithRemainder(a, b).remainder;
    return {};
}

std::string ToBinary(const DigitString& n) {
    DigitString buffer;
    const DigitString& x = AsRead(n, ColonReading::kZero, buffer);
    // A bit is '0' only when the remainder by 2 is "0"; the empty text's
    // remainder is the empty text, so it gives the one bit '1'.
    if (x.empty()) return "1";
    return arith::BitExpansion(Value(x));
}

DigitString PowerMod(const DigitString& base, std::string_view bits, const DigitString& modulus) {
    DigitString bb, bm;
    const DigitString& b = AsRead(base, ColonReading::kTen, bb);
    const DigitString& m = AsRead(modulus, ColonReading::kZero, bm);
    if (bits.empty()) return "1";
    const Natural mv = Value(m);
    if (mv.IsZero()) return UnreducedPower(b, bits);
    if (b.empty()) return EmptyBasePower(bits, mv);
    // Every reduction leaves a canonical remainder, so only the value matters.
    return arith::FormatDigits(arith::ModularPower(Value(b, ColonReading::kTen), bits, mv), 1);
}

}  // namespace veltrim
