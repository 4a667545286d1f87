// The chunked forms against the whole-buffer ones: the cuts between chunks
// never change the result, and a decryption error is the same error.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cipher/cipher.h"
#include "cipher/decryptor.h"
#include "cipher/encryptor.h"
#include "cipher/record.h"
#include "test_keys.h"
#include "tests/support/test_support.h"

namespace veltrim {
namespace {

using test::Key;

class StreamTest : public testing::Test {
protected:
    // Cuts `text` at random places, now and then into empty or 1-byte chunks.
    std::vector<std::string_view> RandomChunks(std::string_view text) {
        std::vector<std::string_view> chunks;
        std::uniform_int_distribution<int> kind(0, 9);
        while (!text.empty()) {
            const int k = kind(random_);
            std::size_t size = k == 0 ? 0 : k == 1 ? 1 : std::uniform_int_distribution<std::size_t>(1, 300)(random_);
            size = std::min(size, text.size());
            chunks.push_back(text.substr(0, size));
            text.remove_prefix(size);
        }
        return chunks;
    }

    std::string RandomBytes(std::size_t size) {
        std::uniform_int_distribution<int> byte(0, 255);
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(byte(random_));
        return bytes;
    }

    std::mt19937 random_{static_cast<std::uint32_t>(testing::UnitTest::GetInstance()->random_seed())};
};

TEST_F(StreamTest, EncryptionInChunksEqualsWholeBuffer) {
    for (const test::TestKey& key : test::kKeyPageKeys) {
        SCOPED_TRACE(key.name);
        const CipherKey k = Key(key.e, key.n, Direction::kEncrypt);
        const std::string plain = RandomBytes(3000);
        Encryptor encryptor(k);
        std::string out;
        for (std::string_view chunk : RandomChunks(plain)) encryptor.Update(chunk, out);
        EXPECT_EQ(out, Encrypt(plain, k).bytes);
    }
}

CipherError DecryptInChunks(const std::vector<std::string_view>& chunks, const CipherKey& key, std::string& out);

// Records are copied as fixed-width blocks chosen by the modulus's length:
// each width must give exactly the records made one by one, appended or
// written over a buffer used again.
TEST_F(StreamTest, EncryptionOfEveryRecordWidthEqualsItsRecordsOneByOne) {
    for (const std::size_t digits : {3, 15, 16, 31, 32, 63, 64, 127, 128, 205}) {
        SCOPED_TRACE(testing::Message() << digits << "-digit modulus");
        std::string modulus = "9";
        std::uniform_int_distribution<int> digit('0', '9');
        while (modulus.size() < digits) modulus += static_cast<char>(digit(random_));
        Encryptor encryptor(Key("13", modulus, Direction::kEncrypt));
        Encryptor reference(Key("13", modulus, Direction::kEncrypt));
        const std::string plain = RandomBytes(2000);
        std::string expected;
        for (char c : plain) expected += reference.Record(static_cast<unsigned char>(c));
        std::string out = "kept";
        std::string piece(5000, 'j'), pieces;  // Overwrite writes over whatever the piece holds
        for (std::string_view chunk : RandomChunks(plain)) {
            encryptor.Update(chunk, out);
            encryptor.Overwrite(chunk, piece);
            pieces += piece;
        }
        EXPECT_EQ(out, "kept" + expected);
        EXPECT_EQ(pieces, expected);
    }
}

// Groups of up to 32 digits are looked up as four words, longer ones one by
// one.  With d = 1 a group of any length decrypts to its own value, high
// zeros and all, so one cipher text can hold groups of every length from 1
// to 205, each length with its own groups: far more distinct groups than the
// cache holds.
TEST_F(StreamTest, DecryptionOfEveryGroupLengthMatchesAcrossChunkCuts) {
    std::string cipher, plain;
    std::uniform_int_distribution<int> length(1, 205);
    for (int i = 0; i < 20000; ++i) {
        const std::size_t size = i < 205 ? static_cast<std::size_t>(i + 1) : static_cast<std::size_t>(length(random_));
        const unsigned value = static_cast<unsigned char>(RandomBytes(1)[0]) % (size == 1 ? 10 : size == 2 ? 100 : 256);
        std::string group = ReverseText(std::to_string(value));
        group.resize(size, '0');
        cipher += static_cast<char>(kLengthBase + size);
        cipher += group;
        plain += static_cast<char>(value);
    }
    const CipherKey key = Key("1", std::string(205, '9'), Direction::kDecrypt);
    std::string whole;
    Decryptor decryptor(key);
    EXPECT_TRUE(decryptor.Update(cipher, whole).ok());
    EXPECT_TRUE(decryptor.Finish().ok());
    EXPECT_EQ(whole, plain);
    std::string chunked;
    EXPECT_TRUE(DecryptInChunks(RandomChunks(cipher), key, chunked).ok());
    EXPECT_EQ(chunked, plain);
    // A bad record after them is counted and placed past every one of them.
    std::string before_error;
    const CipherError error = Decryptor(key).Update(cipher + "3x", before_error);
    EXPECT_EQ(error.problem, CipherProblem::kNotAnInteger);
    EXPECT_EQ(error.record, plain.size() + 1);
    EXPECT_EQ(error.offset, cipher.size());
}

// Decrypts in random chunks; returns the error and the bytes made before it.
CipherError DecryptInChunks(const std::vector<std::string_view>& chunks, const CipherKey& key, std::string& out) {
    Decryptor decryptor(key);
    for (std::string_view chunk : chunks) {
        if (!decryptor.Update(chunk, out).ok()) break;
    }
    return decryptor.Finish();
}

TEST_F(StreamTest, DecryptionInChunksEqualsWholeBufferAlsoOnErrors) {
    const test::TestKey& key = test::kKey3;
    const CipherKey k = Key(key.d, key.n, Direction::kDecrypt);
    std::string plain = RandomBytes(300);
    for (char& c : plain) c &= 0x0F;  // few distinct records keep each round quick
    const std::string cipher = Encrypt(plain, Key(key.e, key.n, Direction::kEncrypt)).bytes;
    std::uniform_int_distribution<std::size_t> position(0, cipher.size() - 1);
    for (int round = 0; round < 40; ++round) {
        // Whole, cut short, or with one byte changed (a digit, a line end, a letter).
        std::string damaged = cipher;
        const int how = round % 4;
        if (how == 1) damaged.resize(position(random_));
        if (how >= 2) damaged[position(random_)] = "7\nx"[how - 2 + round % 2];
        SCOPED_TRACE(testing::Message() << "round " << round);
        const CipherResult whole = Decrypt(damaged, k);
        std::string out;
        const CipherError chunked = DecryptInChunks(RandomChunks(damaged), k, out);
        EXPECT_EQ(chunked.problem, whole.error.problem);
        EXPECT_EQ(chunked.record, whole.error.record);
        EXPECT_EQ(chunked.offset, whole.error.offset);
        EXPECT_EQ(chunked.text, whole.error.text);
        if (whole.ok()) {
            EXPECT_EQ(out, whole.bytes);
        } else {
            EXPECT_EQ(out.size(), whole.error.record - 1);
        }
    }
}

TEST_F(StreamTest, DecryptorStaysFailedAfterAnError) {
    Decryptor decryptor(Key(test::kExampleKey.d, test::kExampleKey.n, Direction::kDecrypt));
    std::string out;
    EXPECT_EQ(decryptor.Update("5741\n", out).problem, CipherProblem::kNotAnInteger);
    EXPECT_EQ(decryptor.Update("38", out).record, 2u);
    EXPECT_EQ(decryptor.Finish().problem, CipherProblem::kNotAnInteger);
    EXPECT_EQ(out, "H");
}

TEST_F(StreamTest, ConsumeStopsAfterItsPowersAndResumes) {
    const CipherKey k = Key(test::kExampleKey.d, test::kExampleKey.n, Direction::kDecrypt);
    const std::string cipher = "5741" "38" "5741" "38" "38";
    Decryptor decryptor(k);
    std::string out;
    // One power for 'H', one for 'i'; the records after them are cached.
    EXPECT_EQ(decryptor.Consume(cipher, out, 1), 4u);
    EXPECT_EQ(decryptor.Consume(std::string_view(cipher).substr(4), out, 1), 2u);
    EXPECT_EQ(decryptor.Consume(std::string_view(cipher).substr(6), out, 1), cipher.size() - 6);
    EXPECT_EQ(out, "HiHii");
}

}  // namespace
}  // namespace veltrim
