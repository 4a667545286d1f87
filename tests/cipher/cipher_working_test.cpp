// The working of chosen records: the records shown are the cipher text's
// own, byte for byte, the steps end where the cipher core ends, and the
// unreduced records of a large modulus give their bytes back without d.
#include "cipher/cipher_working.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cipher/decryptor.h"
#include "cipher/encryptor.h"
#include "tests/cipher/test_keys.h"
#include "tests/support/test_support.h"

namespace veltrim {
namespace {

using test::Key;

std::string Plain() {
    std::string plain = "Hello, world! \x00\x01\x02\xff";
    plain.push_back('\0');
    for (int i = 0; i < 300; ++i) plain.push_back(static_cast<char>(i * 7 % 256));
    return plain;
}

std::string Encrypted(const CipherKey& key, const std::string& plain) {
    Encryptor encryptor(key);
    std::string cipher;
    encryptor.Update(plain, cipher);
    return cipher;
}

int Ones(const std::string& bits) { return static_cast<int>(std::count(bits.begin(), bits.end(), '1')); }

// Both directions for each key page key: the records shown are the file's,
// the bytes the plain text's, and the steps' counts follow the exponent's bits.
TEST(CipherWorkingTest, RecordsShownAreTheCipherTextsOwn) {
    const std::vector<std::uint64_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 15, 200, 100000};
    for (const test::TestKey& k : test::kKeyPageKeys) {
        SCOPED_TRACE(k.name);
        const CipherKey public_key = Key(k.e, k.n, Direction::kEncrypt);
        const CipherKey private_key = Key(k.d, k.n, Direction::kDecrypt);
        const std::string plain = Plain();
        const std::string cipher = Encrypted(public_key, plain);
        const CipherWorking encryption = WorkEncryption(public_key, plain, indices);
        const CipherWorking decryption = WorkDecryption(private_key, cipher, indices);
        ASSERT_EQ(encryption.records.size(), indices.size() - 1);  // the last index is past the end
        ASSERT_EQ(decryption.records.size(), indices.size() - 1);
        EXPECT_TRUE(decryption.stopped.empty());
        for (std::size_t i = 0; i < encryption.records.size(); ++i) {
            const RecordWorking& e = encryption.records[i];
            const RecordWorking& d = decryption.records[i];
            SCOPED_TRACE("record " + std::to_string(e.index));
            EXPECT_EQ(e.index, indices[i]);
            EXPECT_EQ(e.byte, static_cast<unsigned char>(plain[e.index]));
            EXPECT_EQ(e.record, cipher.substr(e.cipher_offset, e.record.size()));
            EXPECT_EQ(static_cast<unsigned char>(e.record[0]), kLengthBase + e.value.size());
            EXPECT_TRUE(e.agrees);
            EXPECT_EQ(e.power.squarings, 3);  // 13 = 1101
            EXPECT_EQ(e.power.multiplies, 2);
            EXPECT_EQ(ReverseText(e.power.steps.back().exponent), "13");
            EXPECT_EQ(d.record, e.record);
            EXPECT_EQ(d.cipher_offset, e.cipher_offset);
            EXPECT_EQ(d.byte, e.byte);
            EXPECT_TRUE(d.agrees);
            EXPECT_EQ(d.power.squarings, static_cast<int>(private_key.exponent_bits().size()) - 1);
            EXPECT_EQ(d.power.multiplies, Ones(private_key.exponent_bits()) - 1);
            EXPECT_EQ(d.power.steps.back().exponent, ReverseText(k.d));
        }
    }
}

// 255^13 is about 1.9 * 10^31: the 16-digit key's n is larger, so every
// record is the byte's 13th power itself; the 8-digit key's n is smaller,
// so only the powers of the smallest bytes escape reduction.
TEST(CipherWorkingTest, UnreducedPowersAreReadableWithoutD) {
    const std::string plain = std::string("\x00\x01\x02\x0f\x10\xc8\xff", 7);
    const std::vector<std::uint64_t> all = {0, 1, 2, 3, 4, 5, 6};
    {
        const CipherWorking w = WorkEncryption(Key("13", test::kKey16.n, Direction::kEncrypt), plain, all);
        EXPECT_TRUE(w.never_reduced);
        EXPECT_EQ(ReverseText(w.largest_power), "19276240921822134027894287109375");
        for (const RecordWorking& r : w.records) {
            EXPECT_FALSE(r.power.reduced);
            EXPECT_EQ(r.root, r.byte);
        }
    }
    const CipherKey key8 = Key("13", test::kKey8.n, Direction::kEncrypt);
    const CipherWorking w = WorkEncryption(key8, plain, all);
    EXPECT_FALSE(w.never_reduced);
    // 15^13 < 3.1 * 10^15 < 16^13.
    const std::vector<bool> unreduced = {true, true, true, true, false, false, false};
    for (std::size_t i = 0; i < w.records.size(); ++i) {
        SCOPED_TRACE("byte " + std::to_string(w.records[i].byte));
        EXPECT_EQ(!w.records[i].power.reduced, unreduced[i]);
        EXPECT_EQ(w.records[i].root.has_value(), unreduced[i]);
    }
    // Decryption finds the same bytes by the whole root, with d or without.
    const CipherWorking back = WorkDecryption(Key(test::kKey8.d, test::kKey8.n, Direction::kDecrypt),
                                              Encrypted(key8, plain), all);
    for (std::size_t i = 0; i < back.records.size(); ++i) EXPECT_EQ(back.records[i].root.has_value(), unreduced[i]);
}

TEST(CipherWorkingTest, PowersMatchTheArithmetic) {
    struct Row {
        const char* base;
        const char* bits;
        const char* modulus;
    };
    const Row rows[] = {
        {"72", "1101", "667"},  {"0", "1101", "667"},     {"5", "0", "667"},   {"5", "000", "1"},
        {"3", "1", "667"},      {"700", "1", "667"},      {"9", "11111111", "0"}, {"123", "10000000001", "1000003"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.base) + "^" + row.bits + " mod " + row.modulus);
        const DigitString base = ReverseText(row.base), modulus = ReverseText(row.modulus);
        const PowerWorking w = WorkPower(base, row.bits, modulus);
        EXPECT_EQ(w.result, PowerMod(base, row.bits, modulus));
        EXPECT_EQ(w.steps.size(), static_cast<std::size_t>(w.squarings));
    }
}

TEST(CipherWorkingTest, DecryptionStopsAtWhatIsNoRecord) {
    const CipherKey key = Key(test::kExampleKey.d, test::kExampleKey.n, Direction::kDecrypt);
    const std::vector<std::uint64_t> first = {0, 1, 2};
    const struct {
        std::string cipher;
        std::size_t records;
    } rows[] = {
        {"574138", 2},    // "Hi", then nothing more: not an error
        {"5741381", 2},   // a byte that states no digit count
        {"5741399", 2},   // the text ends inside a record
        {"57413:", 1},    // a digit group with a non-digit
        {"57415666", 1},  // 666 = -1 gives -1 again, no byte
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cipher);
        const CipherWorking w = WorkDecryption(key, row.cipher, first);
        EXPECT_EQ(w.records.size(), row.records);
        EXPECT_EQ(w.stopped.empty(), row.cipher == "574138");
    }
}

}  // namespace
}  // namespace veltrim
