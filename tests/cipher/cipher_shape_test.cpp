// Whether a file that fails to decrypt looks like cipher text, under the
// example key (n = 667: records of 1 to 3 digits, length characters '3' to '5').
#include "cipher/cipher_shape.h"

#include <gtest/gtest.h>

#include <string>

#include "test_keys.h"
#include "tests/support/test_support.h"

namespace veltrim {
namespace {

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
    // A modulus of 0 leaves values unreduced: every length character counts.
    EXPECT_EQ(JudgeShape("H" + std::string(22, '7'), test::Key("1", "0", Direction::kDecrypt)), CipherShape::kSound);
}

}  // namespace
}  // namespace veltrim
