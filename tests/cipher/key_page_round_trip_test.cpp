// Keys made the way the key page makes them encrypt and decrypt every byte
// value back, and their cipher text is printable ASCII.
#include <gtest/gtest.h>

#include <string>

#include "cipher/cipher.h"
#include "keys/key_pair.h"

namespace veltrim {
namespace {

TEST(KeyPageRoundTripTest, EveryByteValueComesBack) {
    // The plain text holds all 256 byte values, then zero bytes mixed with carriage returns and
    // line feeds, so any byte or line end that decryption might mishandle is in it.
    std::string plain;
    for (int b = 0; b < 256; ++b) plain += static_cast<char>(b);
    plain += std::string("\0\r\n\r\0\n", 6);
    // Three digit counts, each tried with two clock start seconds, give six key pairs made the way
    // the key page makes them.
    for (int digits : {3, 8, 16}) {
        for (std::int64_t second : {1700000000, 1800000000}) {
            SCOPED_TRACE(testing::Message() << digits << " digits, second " << second);
            SteppingClock clock(second);
            const KeyCreation created = CreateKeyPair(digits, digits, clock);
            ASSERT_EQ(created.status, KeyStatus::kCreated);
            // ReverseText turns the created key's digit strings into the text CheckKey reads; both
            // directions share this n.
            const std::string n = ReverseText(created.key.n);
            const auto encryption = CheckKey(ReverseText(created.key.e), n, Direction::kEncrypt);
            const auto decryption = CheckKey(ReverseText(created.key.d), n, Direction::kDecrypt);
            ASSERT_TRUE(encryption.key && decryption.key);

            const CipherResult cipher = Encrypt(plain, *encryption.key);
            ASSERT_TRUE(cipher.ok());
            // Every cipher byte must lie in '0' to 'T', which keeps the whole cipher text
            // printable ASCII.
            for (char c : cipher.bytes) ASSERT_TRUE(c >= '0' && c <= 'T') << static_cast<int>(c);
            const CipherResult back = Decrypt(cipher.bytes, *decryption.key);
            ASSERT_TRUE(back.ok()) << back.error.message;
            EXPECT_EQ(back.bytes, plain);
        }
    }
}

}  // namespace
}  // namespace veltrim
