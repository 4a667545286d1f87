// Every digit-string operation against the literal steps (literal_digits.h)
// on random operands of 0 to a few hundred digits: canonical, with high
// zeros, and empty.  Operands come from gtest's seed: 0 in a plain run,
// a fresh one (printed) with --gtest_shuffle; a failure prints the operands,
// and --gtest_shuffle --gtest_random_seed=N replays the run.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/digit_string.h"
#include "tests/arith/literal_digits.h"

namespace veltrim {
namespace {

class Differential : public testing::Test {
protected:
    std::mt19937_64 engine_{static_cast<std::uint64_t>(testing::UnitTest::GetInstance()->random_seed())};

    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

    // Lengths: mostly short, where the edge cases are, some up to max_length.
    std::size_t Length(std::size_t max_length) { return Below(3) == 0 ? Below(max_length + 1) : Below(12); }

    // Canonical: no '0' at the high end, except "0"; at least one digit.
    DigitString Canonical(std::size_t max_length) {
        const std::size_t n = std::max<std::size_t>(Length(max_length), 1);
        if (n == 1 && Below(8) == 0) return "0";
        DigitString s;
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + Below(10));
        if (s.back() == '0') s.back() = static_cast<char>('1' + Below(9));
        if (Below(6) == 0) std::fill(s.begin(), s.end() - 1, Below(2) ? '9' : '0');  // long carries
        return s;
    }

    // Any digit text: canonical, with high zeros, or empty.
    DigitString AnyDigits(std::size_t max_length) {
        switch (Below(5)) {
            case 0:
                return "";
            case 1:
                return Canonical(max_length).append(1 + Below(3), '0');
            case 2:
                return std::string(Below(4), '0');
            default:
                return Canonical(max_length);
        }
    }
};

TEST_F(Differential, CompareAddIncrementSubtract) {
    for (int i = 0; i < 3000; ++i) {
        const DigitString a = AnyDigits(300), b = Below(4) == 0 ? a : AnyDigits(300);
        SCOPED_TRACE(testing::Message() << "a='" << a << "' b='" << b << "'");
        ASSERT_EQ(IsLess(a, b), literal::IsLess(a, b));
        ASSERT_EQ(AddDigits(a, b), literal::AddDigits(a, b));
        if (a.empty()) {
            EXPECT_THROW(Increment(a), OutOfRangeError);
        } else {
            ASSERT_EQ(Increment(a), literal::Increment(a));
        }
        if (a.empty() && !b.empty()) {
            EXPECT_THROW(SubtractDigits(a, b), OutOfRangeError);
        } else {
            ASSERT_EQ(SubtractDigits(a, b), literal::SubtractDigits(a, b));  // either order of size
        }
    }
}

TEST_F(Differential, Multiply) {
    for (int i = 0; i < 1500; ++i) {
        const DigitString a = AnyDigits(250);
        DigitString b = Below(3) == 0 ? std::string(1, static_cast<char>('0' + Below(11))) : AnyDigits(250);
        // ':' (ten) as b's top digit: a case the digit-by-digit reference multiplies exactly.
        if (!b.empty() && Below(5) == 0) b.back() = ':';
        SCOPED_TRACE(testing::Message() << "a='" << a << "' b='" << b << "'");
        ASSERT_EQ(MultiplyDigits(a, b), literal::MultiplyDigits(a, b));
    }
}

TEST_F(Differential, DivideCanonical) {
    for (int i = 0; i < 1000; ++i) {
        const DigitString a = Canonical(200);
        DigitString b = Below(4) == 0 ? Canonical(3) : Canonical(120);
        if (Below(40) == 0) b.assign(1, '0');
        SCOPED_TRACE(testing::Message() << "a='" << a << "' b='" << b << "'");
        const QuotientRemainder qr = DivideWithRemainder(a, b);
        ASSERT_EQ(qr.quotient, literal::DivideDigits(a, b, "shou"));
        ASSERT_EQ(qr.remainder, literal::DivideDigits(a, b, "amari"));
    }
}

// Outside the canonical form both operands are read by value: the result is
// the literal division of the values, the empty dividend keeps the empty
// remainder, and a zero-valued divisor returns the dividend.
TEST_F(Differential, DivideByValue) {
    auto strip = [](DigitString s) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        return s.empty() ? DigitString("0") : s;
    };
    for (int i = 0; i < 800; ++i) {
        const DigitString a = AnyDigits(150), b = AnyDigits(60);
        SCOPED_TRACE(testing::Message() << "a='" << a << "' b='" << b << "'");
        const QuotientRemainder qr = DivideWithRemainder(a, b);
        if (strip(b) == "0") {
            ASSERT_EQ(qr.quotient, "0");
            ASSERT_EQ(qr.remainder, a);
            continue;
        }
        ASSERT_EQ(qr.quotient, literal::DivideDigits(strip(a), strip(b), "shou"));
        ASSERT_EQ(qr.remainder, a.empty() ? "" : literal::DivideDigits(strip(a), strip(b), "amari"));
    }
}

TEST_F(Differential, BinaryExpansion) {
    EXPECT_EQ(ToBinary(""), literal::ToBinary(""));
    for (int i = 0; i < 100; ++i) {
        const DigitString n = Canonical(50);
        ASSERT_EQ(ToBinary(n), literal::ToBinary(n)) << n;
        ASSERT_EQ(ToBinary(n + "00"), literal::ToBinary(n)) << n << " with high zeros";
    }
}

TEST_F(Differential, PowerMod) {
    for (int i = 0; i < 60; ++i) {
        // Modulus "0" leaves the power unreduced (a table case): not here.
        const DigitString base = Canonical(30);
        DigitString modulus = Below(10) == 0 ? DigitString("1") : Canonical(40);
        if (modulus == "0") modulus.assign(1, '7');
        std::string bits;
        for (std::size_t k = Below(90); k > 0; --k) bits += Below(2) ? '1' : '0';
        SCOPED_TRACE(testing::Message() << "base='" << base << "' bits='" << bits << "' modulus='" << modulus << "'");
        ASSERT_EQ(PowerMod(base, bits, modulus), literal::PowerMod(base, bits, modulus));
    }
}

// Moduli of 3 to 20 words (each fixed word count, the run-time one above 16,
// and the decimal path of even moduli) against the literal steps.
TEST_F(Differential, PowerModWide) {
    for (std::size_t digits : {40, 60, 100, 150, 205, 320, 400}) {
        for (int parity = 0; parity < 2; ++parity) {
            DigitString modulus = Canonical(digits);
            while (modulus.size() < digits) modulus += static_cast<char>('1' + Below(9));
            modulus.front() = parity ? '7' : '4';
            const DigitString base = Canonical(digits + 5);
            std::string bits;
            for (std::size_t k = 1 + Below(12); k > 0; --k) bits += Below(2) ? '1' : '0';
            SCOPED_TRACE(testing::Message() << "base='" << base << "' bits='" << bits << "' modulus='" << modulus << "'");
            ASSERT_EQ(PowerMod(base, bits, modulus), literal::PowerMod(base, bits, modulus));
        }
    }
}

// The one-word and two-word paths against plain 128-bit arithmetic.
TEST_F(Differential, PowerModAgainstWords) {
    __extension__ typedef unsigned __int128 u128;
    auto digits = [](u128 v) {
        DigitString s;
        do {
            s += static_cast<char>('0' + static_cast<int>(v % 10));
            v /= 10;
        } while (v != 0);
        return s;
    };
    for (int i = 0; i < 2000; ++i) {
        // Moduli of 1 to 63 bits, even and odd; bases below and above them.
        const std::uint64_t m = std::max<std::uint64_t>(1, engine_() >> Below(63));
        const std::uint64_t base = engine_() >> Below(64);
        const std::uint64_t exponent = engine_() >> Below(64);
        u128 x = 1 % m;
        std::string bits;
        for (int k = 63; k >= 0; --k) {
            const bool one = (exponent >> k) & 1;
            bits += one ? '1' : '0';
            x = x * x % m;
            if (one) x = x * (base % m) % m;
        }
        ASSERT_EQ(PowerMod(digits(base), bits, digits(m)), digits(x)) << base << "^" << exponent << " mod " << m;
    }
}

}  // namespace
}  // namespace veltrim
