// Whether a file that fails to decrypt looks like cipher text, under the
// example key (n = 667: records of 1 to 3 digits, length characters '3' to '5').
#include "cipher/cipher_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cipher/cipher.h"
#include "cipher/messages.h"
#include "test_keys.h"
#include "tests/support/test_support.h"

namespace veltrim {
namespace {

// The window's Japanese text for a decryption of the whole `cipher` that
// failed with `error`: the shape's line, if any, above the error's message.
std::string DecryptionFailureText(const CipherError& error, std::string_view cipher, const CipherKey& key) {
    const std::string_view first = DecryptionShapeLine(error, cipher, key);
    return first.empty() ? error.message : std::string(first) + "\n" + error.message;
}

TEST(CipherShape, JudgedFromLengthCharactersAndDigitGroups) {
    const CipherKey key = test::Key(test::kExampleKey.d, test::kExampleKey.n, Direction::kDecrypt);
    const struct {
        std::string cipher;
        CipherShape shape;
        const char* note;
    } rows[] = {
        {"574138", CipherShape::kSound, "two records"},
        {"574", CipherShape::kSound, "cut off: sound as far as it goes"},
        {"574138\r\n", CipherShape::kExtraBytesAtEnd, "CR LF added"},
        {"574138\n", CipherShape::kExtraBytesAtEnd, "a line feed added"},
        {"Hello, world\n", CipherShape::kNotCipherText, "plain text: 'H' states 22 digits"},
        {std::string("\0\1\2", 3), CipherShape::kNotCipherText, "binary: NUL as the first length character"},
        {"5741" "2" "38", CipherShape::kNotCipherText, "a length character of no digits, records after it"},
        {"5a4b", CipherShape::kNotCipherText, "a digit group with letters"},
        {"", CipherShape::kSound, "empty"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(JudgeShape(row.cipher, key), row.shape);
    }
    // Under a 205-digit modulus every length character counts.
    EXPECT_EQ(JudgeShape("H" + std::string(22, '7'), test::Key("1", std::string(205, '9'), Direction::kDecrypt)),
              CipherShape::kSound);
}

TEST(CipherShape, TheWindowsFailureTextSaysWhatTheFileLooksLikeFirst) {
    const CipherKey key = test::Key(test::kExampleKey.d, test::kExampleKey.n, Direction::kDecrypt);
    const auto text = [&](const std::string& cipher) {
        return DecryptionFailureText(Decrypt(cipher, key).error, cipher, key);
    };
    const std::string not_cipher(messages::kNotCipherText), extra(messages::kExtraBytesAtEnd);
    EXPECT_EQ(text("574138\n"), extra + "\n'' は整数ではありません");
    EXPECT_EQ(text("4ab"), not_cipher + "\n'ab' は整数ではありません");
    EXPECT_EQ(text("5741" "3"), messages::kCutOff);
    EXPECT_EQ(text("574138" "574"), messages::kCutOff);
    // A wrong key and an overlong record say so themselves, whatever follows.
    const CipherKey wrong = test::Key("2", test::kExampleKey.n, Direction::kDecrypt);
    const std::string tail = "38" "5741" "x";
    EXPECT_EQ(DecryptionFailureText(Decrypt(tail, wrong).error, tail, wrong), messages::WrongKey(2));
    EXPECT_EQ(text("38" "6" "1234" "x"), messages::TooManyDigits(2, 4, 3));
    EXPECT_EQ(text("Hi there"), messages::TooManyDigits(1, 22, 3));  // 'H' states 22 digits
}

}  // namespace
}  // namespace veltrim
