// Each operation follows its steps as written, digit by digit.
#include "tests/arith/literal_digits.h"

namespace veltrim::literal {
namespace {

// Literal reference versions of the digit-string operations, working on decimal texts stored units
// first and reading each character c as the value c - '0'. AddDigits, Increment and SubtractDigits
// walk the digits from the units up with a carry or borrow. MultiplyDigits sums one shifted row
// per digit of b. DivideDigits runs the long division in DivideSteps, which tries multiples from
// MultiplyDigits against the window with IsLess and SubtractDigits. ToBinary and PowerMod are
// built on division and multiplication, and no state is shared between calls.
int Value(char c) { return c - '0'; }
char Digit(int v) { return static_cast<char>('0' + v); }

// The long division of a by b (a not below b, b not "0"), with the window
// brought down digit by digit.
void DivideSteps(const DigitString& a, const DigitString& b, DigitString& quotient, DigitString& window) {
    const std::size_t la = a.size(), lb = b.size();
    // The window starts as the top lb digits of a, which sit at the end of the text because it is
    // stored units first.
    window = a.substr(la - lb, lb);
    quotient.clear();
    std::size_t taken = lb;
    for (;;) {
        bool subtracted = false;
        if (IsLess(window, b) == 0) {
            // Multiples b×1, b×2, … are tried until one passes the window or equals it. Digit(10)
            // is ':', which Value reads back as ten.
            for (int k = 1;; ++k) {
                const DigitString trial = MultiplyDigits(b, std::string(1, Digit(k)));
                if (IsLess(window, trial) == 1) {
                    // The digits come out from the top down, so each new one is put at the front,
                    // below the digits found earlier.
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
        // A window below b still yields a quotient digit '0', except for the first window, so the
        // quotient gets no high zero.
        if (!subtracted && taken != lb) quotient.insert(quotient.begin(), '0');
        if (taken == la) break;
        // Clearing a window of "0" keeps the digit brought down from leaving a high zero, as "0"
        // would become "d0".
        if (window == "0") window.clear();
        window.insert(window.begin(), a[la - taken - 1]);
        ++taken;
    }
}

}  // namespace

std::string ReverseText(std::string_view s) {
    std::string result;
    for (std::size_t n = s.size(); n > 0; --n) result += s[n - 1];
    return result;
}

// The longer text is never less, whatever high zeros it has. Texts of equal length are compared
// from the high end by unsigned character code.
int IsLess(const DigitString& x, const DigitString& y) {
    if (x.size() > y.size()) return 0;
    if (x.size() < y.size()) return 1;
    for (std::size_t i = x.size(); i-- > 0;) {
        if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]) ? 1 : 0;
    }
    return 0;
}

DigitString AddDigits(const DigitString& a, const DigitString& b) {
    DigitString x = a, y = b;
    // Both texts are padded with '0' to the longer length. For example, "99"+"1" gives 10→'0'
    // carry 1, then 10→'0' carry 1, and the final carry gives "001".
    const std::size_t n = std::max(x.size(), y.size());
    x.resize(n, '0');
    y.resize(n, '0');
    DigitString result;
    int carry = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int sum = Value(x[k]) + Value(y[k]) + carry;
        result += Digit(sum % 10);
        carry = sum / 10;
    }
    if (carry == 1) result += '1';
    return result;
}

DigitString Increment(const DigitString& s) {
    if (s.empty()) throw OutOfRangeError();  // position 1 is read first
    DigitString result = s;
    int carry = 1;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const int v = Value(result[i]) + carry;
        if (v <= 9) {
            result[i] = Digit(v);
            return result;
        }
        result[i] = '0';
    }
    result += '1';
    return result;
}

DigitString SubtractDigits(const DigitString& a, const DigitString& b) {
    if (a == b) return "0";
    DigitString y = b;
    // Digits of b beyond the length of a are never read. A borrow out of the top is dropped, so
    // "3"-"5" gives 8, which is 3-5 modulo 10.
    if (y.size() < a.size()) y.resize(a.size(), '0');
    DigitString result;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int diff = Value(a[i]) - Value(y[i]) - borrow;
        borrow = 0;
        if (diff < 0) {
            diff += 10;
            borrow = 1;
        }
        result += Digit(diff);
    }
    if (result.empty()) throw OutOfRangeError();  // the last character is read
    // High zeros are stripped, possibly down to an empty text, as in "50"-"5".
    if (result.back() == '0') {
        while (!result.empty() && result.back() == '0') result.pop_back();
    }
    return result;
}

DigitString MultiplyDigits(const DigitString& a, const DigitString& b) {
    if (a == "0" || b == "0") return "0";
    DigitString acc;
    for (std::size_t i = 0; i < b.size(); ++i) {
        DigitString partial;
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
        // Row i is shifted up i places by zeros put at its low end, and acc is padded to the row's
        // length before the digit-wise add.
        partial.insert(0, i, '0');
        while (acc.size() < partial.size()) acc += '0';
        carry = 0;
        for (std::size_t k = 0; k < partial.size(); ++k) {
            const int sum = Value(acc[k]) + Value(partial[k]) + carry;
            if (sum > 9) {
                acc[k] = Digit(sum - 10);
                carry = 1;
            } else {
                acc[k] = Digit(sum);
                carry = 0;
            }
        }
        if (carry == 1) acc += '1';
    }
    return acc;
}

DigitString DivideDigits(const DigitString& a, const DigitString& b, std::string_view mode) {
    DigitString quotient = "0", remainder = a;
    // With a below b, or b equal to "0", the quotient is "0" and the remainder is a unchanged.
    if (!(IsLess(a, b) == 1 || b == "0")) DivideSteps(a, b, quotient, remainder);
    if (mode == "shou") return quotient;
    if (mode == "amari") return remainder;
    return {};
}

std::string ToBinary(const DigitString& n) {
    std::string bits;
    DigitString value = n;
    do {
        const DigitString r = DivideDigits(value, "2", "amari");
        const char bit = r == "0" ? '0' : '1';
        // Subtracting the remainder first makes the halving exact. For "5" this gives bit 1 and 2,
        // then bit 0 and 1, then bit 1 and "0", so the bits are "101", units first.
        value = DivideDigits(SubtractDigits(value, r), "2", "shou");
        bits += bit;
    } while (value != "0");
    return bits;
}

DigitString PowerMod(const DigitString& base, std::string_view bits, const DigitString& modulus) {
    DigitString x = "1";
    // The bits are read from the first character as the highest: with "1101" and modulus "01", x
    // goes 2, 8, 64→4, 32→2, which is 2^13 mod 10.
    for (char bit : bits) {
        x = MultiplyDigits(x, x);
        if (bit == '1') x = MultiplyDigits(x, base);
        // With a modulus that compares equal to "0", DivideDigits returns x unreduced.
        x = DivideDigits(x, modulus, "amari");
    }
    return x;
}

}  // namespace veltrim::literal
