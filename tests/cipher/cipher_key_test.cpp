/*
 * Tests CheckKey's verdicts on typed exponent and modulus texts in both directions: which rule
 * refuses a key, the order the rules are applied in, the field and message a refusal names, and
 * the values an accepted key holds. Boundary values come from the literal digit arithmetic, which
 * keeps numbers units digit first, so texts are reversed going in and coming out.
 */
#include "cipher/cipher_key.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "cipher/messages.h"
#include "test_keys.h"

namespace veltrim {
namespace {

// 2^k in written form, from the arithmetic itself (modulus 0: unreduced).
std::string PowerOfTwo(int k) {
    // k is turned into bits through its digit string, and 2 is raised to them with modulus 0, so
    // the power is not reduced; k = 3 gives "8".
    return ReverseText(PowerMod("2", ReverseText(ToBinary(ReverseText(std::to_string(k)))), "0"));
}
// Written form in, written form out, the subtraction done units first in between: "1024" gives
// "1023".
std::string Minus1(const std::string& written) {
    return ReverseText(SubtractDigits(ReverseText(written), "1"));
}

struct RefusalRow {
    std::string exponent, modulus;
    Direction direction;
    // field is checked only when problem is not kNone.
    KeyProblem problem;  // kNone: accepted
    KeyField field;
    std::string_view note;
};

// Rows that break two rules show which rule is applied first: emptiness of either box before
// digits, modulus length before exponent size, and modulus size before a zero exponent.
TEST(CheckKeyTest, RefusesByTheRulesInOrder) {
    const auto E = Direction::kEncrypt, D = Direction::kDecrypt;
    const auto kExp = KeyField::kExponent, kMod = KeyField::kModulus;
    // 10^204 and 10^205: the shortest numbers of 205 and 206 digits.
    const std::string n205 = "1" + std::string(204, '0'), n206 = "1" + std::string(205, '0');
    const RefusalRow rows[] = {
        {"", "667", E, KeyProblem::kEmpty, kExp, "empty exponent"},
        {"13", "", D, KeyProblem::kEmpty, kMod, "empty modulus"},
        {" \t\xE3\x80\x80", "667", E, KeyProblem::kEmpty, kExp, "only white space counts as empty"},
        {"1x", "", E, KeyProblem::kEmpty, kMod, "emptiness is checked before digits"},
        {"1 3", "667", E, KeyProblem::kNotDigits, kExp, "inner space"},
        {"-13", "667", E, KeyProblem::kNotDigits, kExp, "sign"},
        {"+13", "667", D, KeyProblem::kNotDigits, kExp, "sign"},
        {"13", "66a7", E, KeyProblem::kNotDigits, kMod, "letter"},
        {"13", "6.67", E, KeyProblem::kNotDigits, kMod, "point"},
        {"\xEF\xBC\x91\xEF\xBC\x93", "667", E, KeyProblem::kNotDigits, kExp, "full-width digits"},
        {"13", n205, E, KeyProblem::kNone, kExp, "205-digit modulus"},
        {"13", "000" + n205, D, KeyProblem::kNone, kExp, "leading zeros do not count"},
        {"13", n206, E, KeyProblem::kModulusTooLong, kMod, "206-digit modulus"},
        {Minus1(PowerOfTwo(1024)), "667", D, KeyProblem::kNone, kExp, "1024-bit exponent"},
        {PowerOfTwo(1024), "667", D, KeyProblem::kExponentTooLarge, kExp, "1025-bit exponent"},
        {std::string(400, '9'), "667", E, KeyProblem::kExponentTooLarge, kExp, "far too long"},
        {"1" + std::string(400, '0'), n206, E, KeyProblem::kModulusTooLong, kMod, "modulus checked first"},
        // Keys whose cipher text could never come back, and under which
        // every record would pass for a byte, are refused both ways.
        {"13", "255", E, KeyProblem::kModulusTooSmall, kMod, "two bytes would share a record"},
        {"13", "0000255", E, KeyProblem::kModulusTooSmall, kMod, "values, not texts"},
        {"13", "0", E, KeyProblem::kModulusTooSmall, kMod, "modulus 0 for encryption"},
        {"13", "256", E, KeyProblem::kNone, kExp, "the smallest modulus for encryption"},
        {"0", "667", E, KeyProblem::kZeroExponent, kExp, "every byte would give 1"},
        {"000", "200", E, KeyProblem::kModulusTooSmall, kMod, "modulus checked first"},
        {"0", "13092863854606409", D, KeyProblem::kZeroExponent, kExp, "every record would give the byte 1"},
        {"0000", "667", D, KeyProblem::kZeroExponent, kExp, "zero written with zeros"},
        {"1", "0", D, KeyProblem::kModulusTooSmall, kMod, "modulus 0"},
        {"1", "1", D, KeyProblem::kModulusTooSmall, kMod, "modulus 1: every value is 0"},
        {"237", "255", D, KeyProblem::kModulusTooSmall, kMod, "every value is a byte"},
        {"0", "200", D, KeyProblem::kModulusTooSmall, kMod, "modulus checked first"},
        {"237", "256", D, KeyProblem::kNone, kExp, "the smallest modulus, as for encryption"},
        {"1", "667", D, KeyProblem::kNone, kExp, "exponent 1"},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.note);
        const KeyCheck check = CheckKey(row.exponent, row.modulus, row.direction);
        EXPECT_EQ(check.error.problem, row.problem);
        // A key comes back exactly when nothing is refused.
        EXPECT_EQ(check.key.has_value(), row.problem == KeyProblem::kNone);
        if (row.problem != KeyProblem::kNone) {
            EXPECT_EQ(check.error.field, row.field);
            EXPECT_FALSE(check.error.message.empty());
        }
    }
}

TEST(CheckKeyTest, MessagesAreTheWindowsTexts) {
    // With both boxes empty, emptiness is reported before anything else.
    EXPECT_EQ(CheckKey("", "", Direction::kEncrypt).error.message, "鍵を入力してください！");
    EXPECT_EQ(CheckKey("13", "x", Direction::kDecrypt).error.message, messages::kKeyNotDigits);
    // The exponent's box is named as each page names it.
    EXPECT_EQ(CheckKey(std::string(400, '9'), "667", Direction::kEncrypt).error.message,
              messages::kPublicKey1TooLarge);
    EXPECT_EQ(CheckKey(std::string(400, '9'), "667", Direction::kDecrypt).error.message,
              messages::kPrivateKeyTooLarge);
    // The modulus floor of 256 is the same in both directions, and so is its message.
    EXPECT_EQ(CheckKey("13", "200", Direction::kEncrypt).error.message, "公開鍵2は256以上の数にしてください。");
    EXPECT_EQ(CheckKey("0", "667", Direction::kEncrypt).error.message, "公開鍵1は1以上の数にしてください。");
    EXPECT_EQ(CheckKey("237", "255", Direction::kDecrypt).error.message, "公開鍵2は256以上の数にしてください。");
    EXPECT_EQ(CheckKey("0", "667", Direction::kDecrypt).error.message, "秘密鍵は1以上の数にしてください。");
}

// A key cannot be made by hand: an unchecked 300-digit modulus would
// overflow the encryptor's records.
static_assert(!std::is_default_constructible_v<CipherKey>);
// No constructor takes a digit string and a text.
static_assert(!std::is_constructible_v<CipherKey, DigitString, std::string>);

TEST(CheckKeyTest, ReadsTheValueOfTrimmedTexts) {
    // Spaces, tabs, an ideographic space and CR LF are trimmed, and leading zeros are dropped,
    // before the values are read.
    const KeyCheck check = CheckKey(" 0013\t", "\xE3\x80\x80" "00667\r\n", Direction::kEncrypt);
    ASSERT_TRUE(check.key);
    // Stored units first: 667 is kept as "766".
    EXPECT_EQ(check.key->modulus(), "766");
    // 13 is 1101 in binary, and the bits are kept most significant first.
    EXPECT_EQ(check.key->exponent_bits(), "1101");
    EXPECT_EQ(CheckKey("0001", "667", Direction::kDecrypt).key->exponent_bits(), "1");
}

TEST(CheckKeyTest, KeyPageKeysPassBothWays) {
    // Each listed key passes: its public exponent for encryption and its private one for
    // decryption, with the same modulus.
    for (const test::TestKey& key : test::kKeyPageKeys) {
        SCOPED_TRACE(key.name);
        EXPECT_TRUE(CheckKey(key.e, key.n, Direction::kEncrypt).key);
        EXPECT_TRUE(CheckKey(key.d, key.n, Direction::kDecrypt).key);
    }
    // The largest key page modulus has 34 digits, its private number as many.
    EXPECT_TRUE(CheckKey(std::string(34, '9'), std::string(34, '9'), Direction::kDecrypt).key);
}

}  // namespace
}  // namespace veltrim
