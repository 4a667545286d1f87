// Straightforward digit-by-digit arithmetic.  To be replaced by the limb
// implementation; kept simple so that the other cores can be built on it.
#include "arith/digit_string.h"

#include <algorithm>

namespace veltrim {
namespace {

int Value(char c) { return c - '0'; }
char Digit(int v) { return static_cast<char>('0' + v); }

bool IsCanonical(const DigitString& s) {
    return !s.empty() && (s.back() != '0' || s == "0");
}

// The text without its high zeros; the empty text for zero.
DigitString StripHighZeros(const DigitString& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == '0') --n;
    return s.substr(0, n);
}

QuotientRemainder DivideCanonical(const DigitString& a, const DigitString& b) {
    if (IsLess(a, b) == 1 || b == "0") return {"0", a};
    const std::size_t la = a.size(), lb = b.size();
    DigitString window = a.substr(la - lb, lb);
    DigitString quotient;
    std::size_t taken = lb;
    for (;;) {
        bool subtracted = false;
        if (IsLess(window, b) == 0) {
            for (int k = 1;; ++k) {
                DigitString trial = MultiplyDigits(b, std::string(1, Digit(k)));
                if (IsLess(window, trial) == 1) {
                    quotient.insert(quotient.begin(), Digit(k - 1));
                    window = SubtractDigits(window, MultiplyDigits(b, std::string(1, Digit(k - 1))));
                    break;
                }
                if (window == trial) {
                    quotient.insert(quotient.begin(), Digit(k));
                    window = SubtractDigits(window, trial);
                    break;
                }
            }
            subtracted = true;
        }
        if (!subtracted && taken != lb) quotient.insert(quotient.begin(), '0');
        if (taken == la) break;
        if (window == "0") window.clear();
        window.insert(window.begin(), a[la - taken - 1]);
        ++taken;
    }
    return {quotient, window};
}

}  // namespace

OutOfRangeError::OutOfRangeError() : std::out_of_range("範囲チェックエラー") {}

std::string ReverseText(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

int IsLess(const DigitString& x, const DigitString& y) {
    if (x.size() != y.size()) return x.size() < y.size() ? 1 : 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]) ? 1 : 0;
    }
    return 0;
}

DigitString AddDigits(const DigitString& a, const DigitString& b) {
    const std::size_t n = std::max(a.size(), b.size());
    DigitString result;
    int carry = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int sum = (k < a.size() ? Value(a[k]) : 0) + (k < b.size() ? Value(b[k]) : 0) + carry;
        result += Digit(sum % 10);
        carry = sum / 10;
    }
    if (carry == 1) result += '1';
    return result;
}

DigitString Increment(const DigitString& s) {
    if (s.empty()) throw OutOfRangeError();
    DigitString result = s;
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (result[i] != '9') {
            ++result[i];
            return result;
        }
        result[i] = '0';
    }
    result += '1';
    return result;
}

DigitString SubtractDigits(const DigitString& a, const DigitString& b) {
    if (a == b) return "0";
    DigitString result;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int diff = Value(a[i]) - (i < b.size() ? Value(b[i]) : 0) - borrow;
        borrow = diff < 0 ? 1 : 0;
        if (diff < 0) diff += 10;
        result += Digit(diff);
    }
    if (result.empty()) throw OutOfRangeError();
    return StripHighZeros(result);
}

DigitString MultiplyDigits(const DigitString& a, const DigitString& b) {
    if (a == "0" || b == "0") return "0";
    DigitString acc;
    for (std::size_t i = 0; i < b.size(); ++i) {
        DigitString partial(i, '0');
        int carry = 0;
        for (char c : a) {
            const int v = Value(b[i]) * Value(c) + carry;
            partial += Digit(v % 10);
            carry = v / 10;
        }
        if (carry != 0) partial += Digit(carry);
        if (i == 0) {
            acc = partial;
            continue;
        }
        acc.resize(partial.size(), '0');
        carry = 0;
        for (std::size_t k = 0; k < partial.size(); ++k) {
            int sum = Value(acc[k]) + Value(partial[k]) + carry;
            carry = sum > 9 ? 1 : 0;
            acc[k] = Digit(sum > 9 ? sum - 10 : sum);
        }
        if (carry == 1) acc += '1';
    }
    return acc;
}

QuotientRemainder DivideWithRemainder(const DigitString& a, const DigitString& b) {
    if (IsCanonical(a) && IsCanonical(b)) return DivideCanonical(a, b);
    // Outside the canonical form both operands are read by their value; a
    // zero-valued divisor divides like "0", and a dividend below the divisor
    // comes back with its high zeros removed.
    const DigitString av = StripHighZeros(a), bv = StripHighZeros(b);
    if (b == "0" || bv.empty()) return {"0", a};
    if (av.size() < bv.size() || (av.size() == bv.size() && IsLess(av, bv) == 1)) {
        return {"0", a.empty() ? a : (av.empty() ? DigitString("0") : av)};
    }
    return DivideCanonical(av, bv);
}

DigitString DivideDigits(const DigitString& a, const DigitString& b, std::string_view mode) {
    if (mode == "shou") return DivideWithRemainder(a, b).quotient;
    if (mode == "amari") return DivideWithRemainder(a, b).remainder;
    return {};
}

std::string ToBinary(const DigitString& n) {
    std::string bits;
    DigitString value = n;
    do {
        const DigitString r = DivideDigits(value, "2", "amari");
        bits += r == "0" ? '0' : '1';
        value = DivideDigits(SubtractDigits(value, r), "2", "shou");
    } while (value != "0");
    return bits;
}

DigitString PowerMod(const DigitString& base, std::string_view bits, const DigitString& modulus) {
    DigitString x = "1";
    for (char bit : bits) {
        x = MultiplyDigits(x, x);
        if (bit == '1') x = MultiplyDigits(x, base);
        x = DivideDigits(x, modulus, "amari");
    }
    return x;
}

}  // namespace veltrim
