// The digit-string rules on hand-worked cases, written as stored (units first).
#include "arith/digit_string.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veltrim {
namespace {

struct BinaryCase {
    const char* a;
    const char* b;
    const char* expected;
};

void CheckTable(const char* name, const std::function<DigitString(const DigitString&, const DigitString&)>& op,
                std::initializer_list<BinaryCase> rows) {
    for (const BinaryCase& row : rows) {
        EXPECT_EQ(op(row.a, row.b), row.expected) << name << "('" << row.a << "', '" << row.b << "')";
    }
}

TEST(DigitString, ReverseAndCompare) {
    EXPECT_EQ(ReverseText(""), "");
    EXPECT_EQ(ReverseText("1234"), "4321");
    EXPECT_EQ(ReverseText("0123456789abcdefX"), "Xfedcba9876543210");  // eight at a time, then the rest
    EXPECT_EQ(IsLess("0", "0"), 0);
    EXPECT_EQ(IsLess("9", "01"), 1);
    EXPECT_EQ(IsLess("01", "9"), 0);
    EXPECT_EQ(IsLess("", "0"), 1);
    EXPECT_EQ(IsLess("50", "9"), 0);  // length decides, high zeros and all
}

TEST(DigitString, Add) {
    CheckTable("AddDigits", AddDigits,
               {{"5", "5", "01"}, {"99", "1", "001"}, {"0", "0", "0"}, {"", "7", "7"}, {"", "", ""},
                {"50", "1", "60"}});  // high zeros carried through
}

TEST(DigitString, Increment) {
    EXPECT_EQ(Increment("0"), "1");
    EXPECT_EQ(Increment("9"), "01");
    EXPECT_EQ(Increment("99"), "001");
    EXPECT_EQ(Increment("91"), "02");
    try {
        Increment("");
        FAIL() << "no error for the empty text";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "範囲チェックエラー");
    }
}

TEST(DigitString, Subtract) {
    CheckTable("SubtractDigits", SubtractDigits,
               {{"5", "5", "0"}, {"001", "1", "99"}, {"01", "1", "9"}, {"7", "", "7"}, {"", "", "0"},
                {"3", "5", "8"},      // smaller minuend: modulo 10^(length of a)
                {"00", "5", "59"},    // 0 - 5 modulo 100
                {"1", "21", "9"},     // only the first (length of a) digits of b count
                {"50", "5", ""}});    // different texts of the same number
    EXPECT_THROW(SubtractDigits("", "5"), std::out_of_range);
}

TEST(DigitString, Multiply) {
    CheckTable("MultiplyDigits", MultiplyDigits,
               {{"0", "321", "0"}, {"321", "0", "0"}, {"5", "2", "01"}, {"99", "9", "198"}, {"21", "1", "21"},
                {"7", "", ""}, {"", "5", ""},
                {"", "55", "0"},      // zero padded to (length of a) + (length of b) - 1 digits
                {"50", "1", "50"},    // high zeros carried through
                {"7", ":", "07"},     // ':' counts as ten
                {"99", ":", "099"},
                {"99", "::1", "09702"},  // 99 x 210: the true product, where digit-by-digit rows would carry a ten
                {":", "9", "09"}});      // ':' is ten in either factor
}

// Characters other than digits are read as '0' (':' as ten in a factor of a
// product); results hold digits only.
TEST(DigitString, OtherCharacters) {
    EXPECT_EQ(IsLess("a", "5"), 0);  // character codes decide
    EXPECT_EQ(AddDigits("x", "5"), "5");
    EXPECT_EQ(AddDigits("1 ", "9"), "01");
    EXPECT_EQ(Increment("x9"), "19");
    EXPECT_EQ(SubtractDigits("x", "x"), "0");
    EXPECT_EQ(SubtractDigits("5-", "1"), "4");
    EXPECT_EQ(MultiplyDigits("7", "a"), "0");  // b reads as "0"
    EXPECT_EQ(DivideDigits("5x", "2", "shou"), "2");
    EXPECT_EQ(DivideDigits("5x", "2", "amari"), "1");
    EXPECT_EQ(DivideDigits("7", "x", "amari"), "7");  // a zero divisor
    EXPECT_EQ(DivideDigits("7", ":", "amari"), "7");  // ':' is ten only in a product
    EXPECT_EQ(ToBinary("x"), "0");
    EXPECT_EQ(PowerMod("2", "1x1", "7"), "4");  // only '1' is a one bit
    EXPECT_EQ(PowerMod(":", "1", "7"), "3");    // the base is a factor: ten
    EXPECT_EQ(PowerMod("3", "1", "7x"), "3");
}

TEST(DigitString, Divide) {
    struct Row {
        const char* a;
        const char* b;
        const char* quotient;
        const char* remainder;
    };
    const Row rows[] = {
        {"7", "0", "0", "7"},      {"3", "5", "0", "3"},     {"21", "43", "0", "21"}, {"0", "7", "0", "0"},
        {"5", "5", "1", "0"},      {"01", "2", "5", "0"},    {"001", "5", "02", "0"}, {"501", "5", "12", "0"},
        {"99", "01", "9", "9"},    {"0001", "3", "333", "1"}, {"", "5", "0", ""},
        // Outside the canonical form: read by value.
        {"7", "700", "1", "0"},     {"41", "00", "0", "41"},  {"9", "", "0", "9"},     {"", "", "0", ""},
        {"005", "3", "661", "2"},   {"50", "7", "0", "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("'") + row.a + "' / '" + row.b + "'");
        EXPECT_EQ(DivideDigits(row.a, row.b, "shou"), row.quotient);
        EXPECT_EQ(DivideDigits(row.a, row.b, "amari"), row.remainder);
        const QuotientRemainder both = DivideWithRemainder(row.a, row.b);
        EXPECT_EQ(both.quotient, row.quotient);
        EXPECT_EQ(both.remainder, row.remainder);
    }
    EXPECT_EQ(DivideDigits("7", "2", "Shou"), "");
    EXPECT_EQ(DivideDigits("7", "2", "mod"), "");
}

TEST(DigitString, BinaryAndPower) {
    EXPECT_EQ(ToBinary("0"), "0");
    EXPECT_EQ(ToBinary("1"), "1");
    EXPECT_EQ(ToBinary("2"), "01");
    EXPECT_EQ(ToBinary("5"), "101");
    EXPECT_EQ(ToBinary("31"), "1011");
    EXPECT_EQ(ToBinary("50"), "101");
    EXPECT_EQ(PowerMod("2", "101", "7"), "4");
    EXPECT_EQ(PowerMod("2", "1101", "01"), "2");
    EXPECT_EQ(PowerMod("5", "1", "3"), "2");
    EXPECT_EQ(PowerMod("0", "1", "7"), "0");
    EXPECT_EQ(PowerMod("3", "0", "7"), "1");
    EXPECT_EQ(PowerMod("2", "11", "0"), "8");
    EXPECT_EQ(PowerMod("7", "101", "1"), "0");
    EXPECT_EQ(PowerMod("7", "", "1"), "1");
}

TEST(DigitString, PowerOutsideTheCanonicalForm) {
    struct Row {
        const char* base;
        const char* bits;
        const char* modulus;
        const char* expected;
    };
    const Row rows[] = {
        {"20", "101", "7", "4"},     // base with a high zero: read by value
        {"2", "101", "70", "4"},     // modulus with a high zero: read by value
        {"2", "101", "", "23"},      // zero-valued modulus: no reduction, like "0"
        {"2", "101", "00", "23"},
        {"50", "11", "0", "5210"},   // unreduced products keep their padding: 05^3 = 0125
        {"00", "1", "0", "00"},
        {"0", "11", "0", "0"},
        {"", "0", "7", "1"},         // empty base: "1" until a '1' bit multiplies by ""
        {"", "1", "7", ""},
        {"", "01", "1", "0"},        // ... unless the running value is already "0"
        {"", "1", "1", ""},
        {"", "1", "0", ""},
        {"", "0", "0", "1"},
        {"00", "11", "7", "0"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PowerMod(row.base, row.bits, row.modulus), row.expected)
            << "'" << row.base << "' '" << row.bits << "' '" << row.modulus << "'";
    }
    // Without a modulus the text doubles with every bit; past 2^26 digits
    // the power is refused instead of filling the memory.
    EXPECT_THROW(PowerMod("00", std::string(40, '1'), "0"), std::length_error);
}

}  // namespace
}  // namespace veltrim
