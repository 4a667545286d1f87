/*
 * Runs Encrypt and Decrypt under fixed keys and under keys made by CreateKeyPair. A cipher text is
 * a run of records: a length character, 50 plus the digit count, then the value's digits units
 * first. The tests check that form, round trips of every byte value, and the problem, record,
 * offset, text and message of each decryption error. They also check progress reports and
 * cancelling through RecordingProgress.
 */
#include "cipher/cipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cipher/messages.h"
#include "keys/key_pair.h"
#include "test_keys.h"
#include "tests/support/test_support.h"

namespace veltrim {
namespace {

using test::Key;
using test::RecordingProgress;

// The public exponent with the modulus, for Encrypt.
CipherKey EncryptionKey(const test::TestKey& k) { return Key(k.e, k.n, Direction::kEncrypt); }
// The private exponent with the modulus, for Decrypt.
CipherKey DecryptionKey(const test::TestKey& k) { return Key(k.d, k.n, Direction::kDecrypt); }

// The largest modulus: exponent 1 gives every digit group back as it is.
const std::string kNines205(205, '9');

// A record of `digits` ones.
std::string OnesRecord(std::size_t digits) {
    // One ones digit per value digit, after the length character; 17 digits gives the character 67
    // and then 17 ones, and 205 gives the byte 255.
    std::string record(digits + 1, '1');
    record[0] = static_cast<char>(50 + digits);
    return record;
}

std::string EveryByteValue() {
    std::string bytes;
    // The bytes 0 to 255 in order, one of each.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(CipherTest, WorkedExampleBothWays) {
    const CipherResult cipher = Encrypt("Hi", EncryptionKey(test::kExampleKey));
    ASSERT_TRUE(cipher.ok());
    // 'H' gives the record "5741": '5' is 50 + 3, so three digits, "741" units first, the value
    // 147. 'i' gives "38", a single digit 8.
    EXPECT_EQ(cipher.bytes, "574138");
    const CipherResult plain = Decrypt("574138", DecryptionKey(test::kExampleKey));
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.bytes, "Hi");
}

TEST(CipherTest, RecordIsLengthCharacterThenDigitsUnitsFirst) {
    const CipherKey key = EncryptionKey(test::kKey16);
    // 255^13 = 19276240921822134027894287109375 is below this modulus.
    EXPECT_EQ(Encrypt(std::string("\x00\x01\xFF", 3), key).bytes,
              "30" "31" "R" "57390178249872043122812904267291");
    // No bytes give no records.
    EXPECT_EQ(Encrypt("", key).bytes, "");
}

// A key pair in written form, with a name for the failure messages.
struct NamedKey {
    // The key's numbers are kept as owned written texts, so made keys can live beside the fixed
    // ones.
    std::string name, e, n, d;
};

// Keys of the key page's kind: the fixed ones, and ones that CreateKeyPair
// makes from fixed seconds at 3, 8 and 16 digits, as the key page does.
std::vector<NamedKey> KeyPageKeys() {
    std::vector<NamedKey> keys;
    for (const test::TestKey& key : test::kKeyPageKeys) {
        keys.push_back({std::string(key.name), std::string(key.e), std::string(key.n), std::string(key.d)});
    }
    for (int digits : {3, 8, 16}) {
        for (std::int64_t second : {1700000000, 1800000000}) {
            // Each key is made from a clock started at a fixed second, so the same keys come on
            // every run.
            SteppingClock clock(second);
            const KeyCreation created = CreateKeyPair(digits, digits, clock);
            const std::string name = std::to_string(digits) + " digits made at second " + std::to_string(second);
            // A pair that was not made is reported and skipped, so the other keys are still
            // tested.
            if (created.status != KeyStatus::kCreated) {
                ADD_FAILURE() << name << ": no key";
                continue;
            }
            // A made key's numbers are units first; they are reversed into written form like the
            // fixed keys.
            keys.push_back({name, ReverseText(created.key.e), ReverseText(created.key.n), ReverseText(created.key.d)});
        }
    }
    return keys;
}

TEST(CipherTest, KeyPageKeysRoundTripEveryByteAsPrintableText) {
    // The engine is seeded from the test run's seed, so a failing mix of bytes can be brought back
    // with the same seed.
    std::mt19937 random(static_cast<std::uint32_t>(testing::UnitTest::GetInstance()->random_seed()));
    std::uniform_int_distribution<int> byte(0, 255);
    // All 256 byte values, then NUL, CR and LF runs, then 2000 random bytes.
    std::string mixed = EveryByteValue() + std::string("\0\r\n\r\n\0", 6);
    for (int i = 0; i < 2000; ++i) mixed += static_cast<char>(byte(random));
    const std::string plains[] = {"", std::string(1, '\0'), "\n", mixed};
    for (const NamedKey& key : KeyPageKeys()) {
        SCOPED_TRACE(key.name);
        const CipherKey encryption = Key(key.e, key.n, Direction::kEncrypt);
        const CipherKey decryption = Key(key.d, key.n, Direction::kDecrypt);
        for (const std::string& plain : plains) {
            const CipherResult cipher = Encrypt(plain, encryption);
            ASSERT_TRUE(cipher.ok());
            // Digits are '0' to '9' and length characters run from '3', one digit, up to 'T', 50 +
            // 34 digits, so no byte of the cipher text falls outside that range.
            for (char c : cipher.bytes) ASSERT_TRUE(c >= '0' && c <= 'T') << static_cast<int>(c);
            const CipherResult back = Decrypt(cipher.bytes, decryption);
            ASSERT_TRUE(back.ok()) << back.error.message;
            EXPECT_EQ(back.bytes, plain);
        }
    }
}

struct ErrorRow {
    std::string cipher;
    std::string_view exponent, modulus;  // decryption key
    CipherProblem problem;
    // record counts from 1; offset is the byte where that record's length character stands,
    // counting from 0.
    std::uint64_t record, offset;
    // The group that was not an integer, or the decrypted value in written form.
    std::string text;
    std::string_view note;
};

TEST(CipherTest, DecryptionErrorsNameTheRecord) {
    const auto kNotInt = CipherProblem::kNotAnInteger, kLong = CipherProblem::kTooManyDigits;
    const std::string_view d = test::kExampleKey.d, n = test::kExampleKey.n;
    const ErrorRow rows[] = {
        {"574138\n", d, n, kNotInt, 3, 6, "", "line feed added by an editor"},
        {"574138\r\n", d, n, kNotInt, 3, 6, "", "CR LF added"},
        {"5741" "2" "38", d, n, kNotInt, 2, 4, "", "length character '2': no digits"},
        {std::string("\0" "5741", 5), d, n, kNotInt, 1, 0, "", "NUL is a length character below '3'"},
        {"5741" "5a4b", d, n, kNotInt, 2, 4, "a4b", "not cipher text"},
        {"3/" "38", d, n, kNotInt, 1, 0, "/", "the byte below '0'"},
        {"38" "3:", d, n, kNotInt, 2, 2, ":", "the byte above '9'"},
        {"574", d, n, CipherProblem::kCutOff, 1, 0, "", "cut-off first record"},
        {"57413", d, n, CipherProblem::kCutOff, 2, 4, "", "a length character alone at the end"},
        {"38" "5741", "2", n, CipherProblem::kWrongKey, 2, 2, "", "147^2 mod 667 = 265"},
        // 65^13 mod n raised to 13 instead of d: far above 2^31 - 1.
        {"J" "526098733178101985027963", test::kKey16.e, test::kKey16.n, CipherProblem::kWrongKeyNoInteger, 1, 0,
         "11780219395475895064373242230247", "wrong key, 32-digit modulus"},
        // A value below the modulus has at most its digit count: a longer
        // record is refused by its length character, before any power.
        {"6" "1234", d, n, kLong, 1, 0, "", "4 digits under a 3-digit modulus"},
        {"5741" "9" "12", d, n, kLong, 2, 4, "", "cut off as well: the length character tells"},
        {OnesRecord(17), test::kKey8.d, test::kKey8.n, kLong, 1, 0, "", "17 digits under 16"},
        {OnesRecord(20), test::kKey8.d, test::kKey8.n, kLong, 1, 0, "", "20 digits under 16"},
        {OnesRecord(205), test::kKey8.d, test::kKey8.n, kLong, 1, 0, "", "205 digits under 16"},
    };
    // Whatever the problem, a failed decryption returns no bytes.
    for (const ErrorRow& row : rows) {
        SCOPED_TRACE(row.note);
        const CipherResult result = Decrypt(row.cipher, Key(row.exponent, row.modulus, Direction::kDecrypt));
        EXPECT_EQ(result.error.problem, row.problem);
        EXPECT_EQ(result.error.record, row.record);
        EXPECT_EQ(result.error.offset, row.offset);
        EXPECT_EQ(result.error.text, row.text);
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST(CipherTest, ErrorMessagesAreTheWindowsTexts) {
    const CipherKey key = DecryptionKey(test::kExampleKey);
    // The second record's length character is a line feed, which announces no digits, so the text
    // shown is empty.
    EXPECT_EQ(Decrypt("38\n", key).error.message, "'' は整数ではありません");
    EXPECT_EQ(Decrypt("5a4b", key).error.message, "'a4b' は整数ではありません");
    // Bytes that are not printable ASCII are shown as '?'; the text keeps them.
    const CipherError binary = Decrypt("5\x01\xFF" "9", key).error;
    // "5" announces three digits, and those three bytes are kept as they are.
    EXPECT_EQ(binary.text, "\x01\xFF" "9");
    EXPECT_EQ(binary.message, "'??9' は整数ではありません");
    EXPECT_EQ(Decrypt("57", key).error.message, messages::kCutOff);
}

TEST(CipherTest, AWrongKeyIsNamedWithItsRecordBeforeTheConversionsMessage) {
    // 147^2 mod 667 = 265 at the second record.
    EXPECT_EQ(Decrypt("38" "5741", Key("2", "667", Direction::kDecrypt)).error.message,
              "鍵がこの暗号文と合っていません（2番目の記録を復号した値が0から255のバイトになりません）。"
              "秘密鍵と公開鍵2を確かめてください。");
    // A genuine cipher text under a wrong key of the right size: the number
    // in the conversion's message is a decrypted value, so the key comes first.
    const CipherError error = Decrypt("J" "526098733178101985027963", EncryptionKey(test::kKey16)).error;
    // The wrong-key line comes before the conversion's message about the 32-digit value.
    EXPECT_EQ(error.message, messages::WrongKey(1) + "\n'11780219395475895064373242230247' は整数ではありません");
    EXPECT_EQ(Decrypt("5741" "6" "1234", DecryptionKey(test::kExampleKey)).error.message,
              "2番目の記録は4桁で、公開鍵2（3桁）より長い数です。この鍵の暗号文ではありません。公開鍵2を確かめてください。");
}

TEST(CipherTest, ARecordOf205DigitsIsReadWhole) {
    // The length character 255 announces 205 digits; under a 205-digit
    // modulus and exponent 1 the value comes back as it is: not an integer.
    const std::string digits = "1" + std::string(203, '0') + "7";
    // Byte 255 is 50 + 205. Under exponent 1 the value is read back unchanged; it starts with 7
    // and ends with 1, which keeps it below 205 nines but far above 255.
    const CipherError error = Decrypt("\xFF" + digits, Key("1", kNines205, Direction::kDecrypt)).error;
    EXPECT_EQ(error.problem, CipherProblem::kWrongKeyNoInteger);
    EXPECT_EQ(error.text, ReverseText(digits));
}

TEST(CipherTest, DigitGroupsAreReadByValue) {
    // High zeros (never written by encryption) and a 205-digit group: 7, 7, 3.
    const std::string cipher = std::string("\xFF") + "7" + std::string(204, '0') + "5700" + "33";
    const CipherResult plain = Decrypt(cipher, Key("1", kNines205, Direction::kDecrypt));
    ASSERT_TRUE(plain.ok()) << plain.error.message;
    EXPECT_EQ(plain.bytes, "\x07\x07\x03");
}

TEST(CipherTest, ManyDistinctGroupsOutgrowTheCacheAndStayRight) {
    // Every byte value written with 0 to 7 high zeros: 2048 distinct groups.
    std::string cipher, expected;
    for (int zeros = 0; zeros < 8; ++zeros) {
        for (int b = 0; b < 256; ++b) {
            // b's digits units first, then zeros as high digits: b = 12 with two zeros is "2100",
            // the record "6" "2100".
            const std::string group = ReverseText(std::to_string(b)) + std::string(zeros, '0');
            cipher += static_cast<char>(50 + group.size()) + group;
            expected += static_cast<char>(b);
        }
    }
    // The cipher text is doubled, so every group comes a second time after all 2048 others have
    // been read.
    const CipherResult plain = Decrypt(cipher + cipher, Key("1", kNines205, Direction::kDecrypt));
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.bytes, expected + expected);
}

TEST(CipherTest, ProgressCountsBytesUpToTheTotal) {
    const std::string plain(300000, 'a');
    RecordingProgress encrypting, decrypting;
    const CipherResult cipher = Encrypt(plain, EncryptionKey(test::kKey3), &encrypting);
    ASSERT_TRUE(cipher.ok());
    ASSERT_TRUE(Decrypt(cipher.bytes, DecryptionKey(test::kKey3), &decrypting).ok());
    for (const auto* progress : {&encrypting, &decrypting}) {
        // A 300000-byte text gives at least three reports.
        ASSERT_GE(progress->reports.size(), 3u);
        std::uint64_t last = 0;
        for (const auto& [done, total] : progress->reports) {
            EXPECT_GE(done, last);
            last = done;
        }
        // The last report has done equal to total.
        EXPECT_EQ(progress->reports.back().first, progress->reports.back().second);
    }
    // Encryption counts plain bytes and decryption counts cipher bytes.
    EXPECT_EQ(encrypting.reports.back().second, plain.size());
    EXPECT_EQ(decrypting.reports.back().second, cipher.bytes.size());
}

TEST(CipherTest, CancelStopsAtOnceWithNothing) {
    const std::string plain = EveryByteValue() + std::string(300000, 'a');
    // The cipher text is made once, with no progress reporter, so every pass decrypts the same
    // text.
    const std::string cipher = Encrypt(plain, EncryptionKey(test::kKey3)).bytes;
    for (int allowed : {0, 1, 5}) {
        SCOPED_TRACE(allowed);
        RecordingProgress encrypting(allowed), decrypting(allowed);
        const CipherResult e = Encrypt(plain, EncryptionKey(test::kKey3), &encrypting);
        const CipherResult d = Decrypt(cipher, DecryptionKey(test::kKey3), &decrypting);
        for (const CipherResult* result : {&e, &d}) {
            EXPECT_EQ(result->error.problem, CipherProblem::kCancelled);
            EXPECT_EQ(result->error.message, messages::kCancelled);
            EXPECT_TRUE(result->bytes.empty());
        }
        // A run cancelled after `allowed` reports stops at the next one, so it makes exactly
        // allowed + 1 reports.
        EXPECT_EQ(encrypting.reports.size(), static_cast<std::size_t>(allowed + 1));
        EXPECT_EQ(decrypting.reports.size(), static_cast<std::size_t>(allowed + 1));
    }
}

}  // namespace
}  // namespace veltrim
