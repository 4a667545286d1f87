/*
 * Tests the key file format both ways. KeyFileBytes takes d, e and n units-first, as stored, and
 * writes them as three labelled lines in written order. ParseKeyFile reads such bytes back into
 * units-first strings, or returns an error text. The tests fix the exact bytes and accept LF or
 * CRLF line ends plus one final line end. They also require that every refusal leaves d, e and n
 * empty.
 */
#include "keys/key_file.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrim {
namespace {

// Labels as bytes: 秘密鍵＝, 公開鍵1＝ and 公開鍵2＝ in Shift-JIS.
const std::string kPrivate = "\x94\xE9\x96\xA7\x8C\xAE\x81\x81";
const std::string kPublic1 = "\x8C\xF6\x8A\x4A\x8C\xAE\x31\x81\x81";
const std::string kPublic2 = "\x8C\xF6\x8A\x4A\x8C\xAE\x32\x81\x81";

// p = 107, q = 541: n = 57887, phi = 57240, d = 52837 (13 * 52837 = 12 * 57240 + 1).
TEST(KeyFileBytesTest, ByteForByte) {
    // The literals are split after each hex escape because a \x escape swallows every following
    // hex digit, so "52837" would otherwise be absorbed into the byte before it.
    const std::string expected =
        "\x94\xE9\x96\xA7\x8C\xAE" "\x81\x81" "52837" "\x0D\x0A"
        "\x8C\xF6\x8A\x4A\x8C\xAE\x31" "\x81\x81" "13" "\x0D\x0A"
        "\x8C\xF6\x8A\x4A\x8C\xAE\x32" "\x81\x81" "57887";
    // Arguments are units-first, hence ReverseText, and the output ends after n with no line end.
    EXPECT_EQ(KeyFileBytes(ReverseText("52837"), ReverseText("13"), ReverseText("57887")), expected);

    // p and q stay empty and the bytes still match, so only d, e and n reach the file.
    KeyPair key;
    key.d = ReverseText("52837");
    // Stored units-first, so this is 13.
    key.e = "31";
    key.n = ReverseText("57887");
    EXPECT_EQ(KeyFileBytes(key), expected);
}

TEST(ParseKeyFileTest, ReadsBackWhatIsWritten) {
    // Numbers of 31 and 32 digits, far past 64 bits, must come back digit for digit.
    const std::string bytes = KeyFileBytes(ReverseText("3618208738950643397824669620837"), "31",
                                           ReverseText("23518356803179193409589798062607"));
    const KeyFileContents contents = ParseKeyFile(bytes);
    ASSERT_EQ(contents.error, "");
    EXPECT_EQ(ReverseText(contents.d), "3618208738950643397824669620837");
    EXPECT_EQ(ReverseText(contents.e), "13");
    EXPECT_EQ(ReverseText(contents.n), "23518356803179193409589798062607");
}

TEST(ParseKeyFileTest, AcceptedLineEnds) {
    // Each line end may be LF or CRLF independently, and the last line may carry one; every row
    // must parse to the same key.
    const std::string rows[] = {
        kPrivate + "52837\r\n" + kPublic1 + "13\r\n" + kPublic2 + "57887",      // as written
        kPrivate + "52837\n" + kPublic1 + "13\n" + kPublic2 + "57887",          // LF
        kPrivate + "52837\r\n" + kPublic1 + "13\n" + kPublic2 + "57887",        // mixed
        kPrivate + "52837\r\n" + kPublic1 + "13\r\n" + kPublic2 + "57887\r\n",  // final line end
        kPrivate + "52837\n" + kPublic1 + "13\n" + kPublic2 + "57887\n",
    };
    for (const std::string& bytes : rows) {
        const KeyFileContents contents = ParseKeyFile(bytes);
        ASSERT_EQ(contents.error, "") << bytes;
        // Parsed fields come back units-first: 52837 as 73825.
        EXPECT_EQ(contents.d, "73825");
        EXPECT_EQ(contents.e, "31");
        EXPECT_EQ(contents.n, "78875");
    }
}

TEST(ParseKeyFileTest, RefusesAnythingElseWithAReason) {
    struct Row {
        std::string bytes;
        std::string error;
    };
    // One final line end adds no line, but a second one makes an empty fourth line. A lone CR ends
    // no line, so the CR-only row is one line. A CR before CRLF stays in the number as a
    // non-digit.
    const Row rows[] = {
        {"", "a key file has 3 lines (private key, public key 1, public key 2), this one has 0"},
        {kPrivate + "52837\r\n" + kPublic1 + "13",
         "a key file has 3 lines (private key, public key 1, public key 2), this one has 2"},
        {kPrivate + "52837\r\n" + kPublic1 + "13\r\n" + kPublic2 + "57887\r\n\r\n",
         "a key file has 3 lines (private key, public key 1, public key 2), this one has 4"},
        {"\xEF\xBB\xBF" + kPrivate + "52837\r\n" + kPublic1 + "13\r\n" + kPublic2 + "57887",
         "the file starts with a UTF-8 byte-order mark; the labels must be Shift-JIS"},
        {"秘密鍵＝52837\r\n公開鍵1＝13\r\n公開鍵2＝57887",
         "line 1: the private key label 秘密鍵＝ is in UTF-8, not Shift-JIS"},
        {kPublic1 + "13\r\n" + kPrivate + "52837\r\n" + kPublic2 + "57887",  // lines swapped
         "line 1: does not start with the private key label 秘密鍵＝ in Shift-JIS"},
        {kPrivate + "52837\r\n" + kPublic1 + "13\r\nn=57887",
         "line 3: does not start with the public key 2 label 公開鍵2＝ in Shift-JIS"},
        {kPrivate + "\r\n" + kPublic1 + "13\r\n" + kPublic2 + "57887", "line 1: the number is missing"},
        {kPrivate + "52837\r\n" + kPublic1 + " 13\r\n" + kPublic2 + "57887",
         "line 2: the number holds a character other than the digits 0-9"},
        {kPrivate + "52837\r\r\n" + kPublic1 + "13\r\n" + kPublic2 + "57887",  // stray CR
         "line 1: the number holds a character other than the digits 0-9"},
        {kPrivate + "52837\r" + kPublic1 + "13\r" + kPublic2 + "57887",  // CR alone ends no line
         "a key file has 3 lines (private key, public key 1, public key 2), this one has 1"},
        {kPrivate + "052837\r\n" + kPublic1 + "13\r\n" + kPublic2 + "57887", "line 1: the number starts with a zero"},
        {kPrivate + "52837\r\n" + kPublic1 + "13\r\n" + kPublic2 + "0", "line 3: the modulus n is zero"},
    };
    for (const Row& row : rows) {
        const KeyFileContents contents = ParseKeyFile(row.bytes);
        EXPECT_EQ(contents.error, row.error) << row.bytes;
        // The concatenation is empty only if all three fields are.
        EXPECT_EQ(contents.d + contents.e + contents.n, "") << row.bytes;
    }
}

}  // namespace
}  // namespace veltrim
