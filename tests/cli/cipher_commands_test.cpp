// encrypt and decrypt in-process: the worked example both ways, usage
// errors, refused keys, decryption errors with their record and offset, and
// output files that appear whole or not at all.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "cipher/messages.h"
#include "keys/key_file.h"
#include "keys/key_pair.h"
#include "cli_fixture.h"

namespace veltrim::cli {
namespace {

// The worked example's key: n = 667 = 23 * 29, e = 13, d = 237
// (13 * 237 = 3081 = 5 * 616 + 1, with 616 = 22 * 28).
using CipherCommandsTest = CliTest;

TEST_F(CipherCommandsTest, WorkedExampleBothWays) {
    Check({
        {{"encrypt", "-e", "13", "-n", "667"}, "Hi", 0, "574138", ""},
        {{"encrypt", "-n", "667", "-e", "13", "-"}, "Hi", 0, "574138", ""},
        {{"encrypt", "-e", "13", "-n", "667"}, "", 0, "", ""},  // empty in, empty out
        {{"decrypt", "-d", "237", "-n", "667"}, "574138", 0, "Hi", ""},
        {{"decrypt", "-d", " 0237 ", "-n", "667"}, "574138", 0, "Hi", ""},  // the key is read by value
        {{"decrypt", "-d", "237", "-n", "667"}, "", 0, "", ""},
    });
}

TEST_F(CipherCommandsTest, UsageErrors) {
    const std::string see_encrypt = " (see 'veltrim-cli encrypt --help')\n";
    Check({
        {{"encrypt"}, "", 2, "", "veltrim-cli: encrypt: the key is missing: give -e and -n, or --key" + see_encrypt},
        {{"encrypt", "-e", "13"}, "", 2, "", "veltrim-cli: encrypt: -e and -n go together" + see_encrypt},
        {{"encrypt", "-e", "13", "-n", "667", "--key", "k"},
         "",
         2,
         "",
         "veltrim-cli: encrypt: give the key either as -e and -n or as --key, not both" + see_encrypt},
        {{"encrypt", "-d", "237", "-n", "667"}, "", 2, "", "veltrim-cli: encrypt: unknown option '-d'" + see_encrypt},
        {{"encrypt", "-e", "13", "-n", "667", "a", "b"},
         "",
         2,
         "",
         "veltrim-cli: encrypt: unexpected argument 'b'" + see_encrypt},
        {{"encrypt", "-e", "13", "-n", "667", "-o"},
         "",
         2,
         "",
         "veltrim-cli: encrypt: option '-o' needs a value" + see_encrypt},
        {{"decrypt", "-e", "13", "-n", "667"},
         "",
         2,
         "",
         "veltrim-cli: decrypt: unknown option '-e' (see 'veltrim-cli decrypt --help')\n"},
    });
}

TEST_F(CipherCommandsTest, RefusedKeys) {
    Check({
        {{"encrypt", "-e", "13", "-n", "6x7"}, "Hi", 1, "",
         "veltrim-cli: encrypt: the key is refused (-n): a key may hold only the digits 0-9\n"},
        {{"encrypt", "-e", "", "-n", "667"}, "Hi", 1, "", "veltrim-cli: encrypt: the key is refused (-e): the key is empty\n"},
        {{"encrypt", "-e", "13", "-n", "1" + std::string(205, '0')}, "Hi", 1, "",
         "veltrim-cli: encrypt: the key is refused (-n): the modulus has more than 205 digits\n"},
        {{"encrypt", "-e", "13", "-n", "200"}, "Hi", 1, "",
         "veltrim-cli: encrypt: the key is refused (-n): for encryption the modulus must be at least 256, or the "
         "file could never be decrypted\n"},
        {{"encrypt", "-e", "0", "-n", "667"}, "Hi", 1, "",
         "veltrim-cli: encrypt: the key is refused (-e): for encryption the exponent must not be 0, or the file "
         "could never be decrypted\n"},
    });
}

// Keys under which every record would pass for a byte are refused before
// any input is read, from the arguments and from key files alike, and no
// output file appears.
TEST_F(CipherCommandsTest, DegenerateDecryptionKeysAreRefused) {
    const std::string zero = "veltrim-cli: decrypt: the key is refused (-d): the private exponent must not be 0 "
                             "(every byte would come back as 1)\n";
    const std::string small = "the modulus must be at least 256 (below it every key would seem to fit)\n";
    for (const char* n : {"1", "255"}) WriteFile(std::string("n") + n + ".key", KeyFileBytes("732", "31", ReverseText(n)));
    Check({
        {{"decrypt", "-d", "0", "-n", "13092863854606409", "-o", "{dir}/plain"}, "574138", 1, "", zero},
        {{"decrypt", "-d", "00", "-n", "667", "-o", "{dir}/plain"}, "574138", 1, "", zero},
        {{"decrypt", "-d", "237", "-n", "255", "-o", "{dir}/plain"}, "574138", 1, "",
         "veltrim-cli: decrypt: the key is refused (-n): " + small},
        {{"decrypt", "--key", "{dir}/n1.key", "-o", "{dir}/plain"}, "574138", 1, "",
         "veltrim-cli: decrypt: the key is refused (key file '" + Path("n1.key") + "'): " + small},
        {{"decrypt", "--key", "{dir}/n255.key", "-o", "{dir}/plain"}, "574138", 1, "",
         "veltrim-cli: decrypt: the key is refused (key file '" + Path("n255.key") + "'): " + small},
    });
    EXPECT_FALSE(std::filesystem::exists(Path("plain")));
}

// Each error names the input, the record (from 1), the byte offset of its
// length character and what the window would show.
TEST_F(CipherCommandsTest, DecryptionErrorsSayWhere) {
    const std::vector<std::string> key = {"decrypt", "-d", "237", "-n", "667"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = key;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    WriteFile("cut.ct", "57413");
    // Standard output has taken the bytes before the failing record, whether
    // it fails in the middle or at the end; only a file named with -o is
    // kept from a failed run.
    Check({
        {key, "574138\n", 1, "Hi",
         "veltrim-cli: decrypt: standard input: record 3 at byte offset 6: not an integer (not cipher text, "
         "or a line end added at its end) ('' は整数ではありません)\n"},
        {key, "5741", 0, "H", ""},
        {key, "5a41", 1, "",
         "veltrim-cli: decrypt: standard input: record 1 at byte offset 0: not an integer (not cipher text, "
         "or a line end added at its end) ('a41' は整数ではありません)\n"},
        {with({"{dir}/cut.ct"}), "", 1, "H",
         "veltrim-cli: decrypt: '" + Path("cut.ct") + "': record 2 at byte offset 4: the cipher text is cut off in its "
         "last record (暗号文が途中で切れています。最後の記録が欠けています。)\n"},
        // 147^2 mod 667 = 265: a value above a byte means the wrong key.
        {{"decrypt", "-d", "2", "-n", "667"}, "574138", 1, "",
         "veltrim-cli: decrypt: standard input: record 1 at byte offset 0: the key does not match this cipher text "
         "(a decrypted value is not a byte) (" + messages::WrongKey(1) + ")\n"},
        // A genuine cipher text under a wrong key of its size: the key is
        // named first, then the window's two lines on one.
        {{"decrypt", "-d", "13", "-n", "38366402236027710346381258844449"}, "J526098733178101985027963", 1, "",
         "veltrim-cli: decrypt: standard input: record 1 at byte offset 0: the key does not match this cipher text "
         "(a decrypted value is not a byte) (" + messages::WrongKey(1) +
             " '11780219395475895064373242230247' は整数ではありません)\n"},
        // A record longer than the modulus is not of this key: refused by
        // its length character, nothing written.
        {key, "5741" "6" "1234", 1, "H",
         "veltrim-cli: decrypt: standard input: record 2 at byte offset 4: more digits than the modulus has: not "
         "cipher text made with this key (check the modulus) (" + messages::TooManyDigits(2, 4, 3) + ")\n"},
        {with({"{dir}/missing.ct"}), "", 1, "",
         "veltrim-cli: decrypt: cannot read '" + Path("missing.ct") + "': No such file or directory\n"},
    });
}

// Every way a run can fail after its output is named: the file is neither
// created nor changed, and no temporary file stays behind.
TEST_F(CipherCommandsTest, AFailedRunLeavesTheOutputAsItWas) {
    WriteFile("cut.ct", "5741385");  // a whole record, then a cut one: some bytes decrypt first
    WriteFile("kept", "earlier result");
    std::atomic<bool> interrupted{true};
    RunOptions interrupting;
    interrupting.interrupted = &interrupted;
    struct Case {
        std::vector<std::string> args;
        RunOptions options;
    };
    const Case cases[] = {
        {{"decrypt", "-d", "237", "-n", "667", "-o", "{dir}/kept", "{dir}/cut.ct"}, {}},
        {{"decrypt", "-d", "237", "-n", "667", "-o", "{dir}/new", "{dir}/cut.ct"}, {}},
        {{"decrypt", "-d", "2", "-n", "667", "-o", "{dir}/kept", "{dir}/cut.ct"}, {}},
        {{"encrypt", "-e", "13", "-n", "667", "-o", "{dir}/kept", "{dir}/missing"}, {}},
        {{"encrypt", "-e", "13", "-n", "x", "-o", "{dir}/kept", "{dir}/cut.ct"}, {}},
        {{"encrypt", "-e", "13", "-n", "667", "-o", "{dir}/kept", "{dir}/cut.ct"}, interrupting},
        {{"decrypt", "-d", "237", "-n", "667", "-o", "{dir}/kept", "{dir}/cut.ct"}, interrupting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2] + " " + c.args.back());
        const Outcome outcome = Cli(c.args, "", c.options);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(ReadFile("kept"), "earlier result");
        EXPECT_EQ(Files(), (std::vector<std::string>{"cut.ct", "kept"}));
    }
    EXPECT_EQ(Cli(cases[5].args, "", interrupting).err,
              "veltrim-cli: encrypt: interrupted; '" + Path("kept") + "' left as it was\n");
}

// Files larger than one read (a piece of about 2 MB of cipher text, and as
// many plain bytes as make one): every byte value, a record cut by the reads,
// and the result equal to the whole-buffer cipher of the core.
TEST_F(CipherCommandsTest, LargeFilesStreamToTheCoresResult) {
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
    std::string plain(400000, '\0');  // about 2.8 MB of cipher text with this key
    for (char& c : plain) c = static_cast<char>(random());
    WriteFile("plain", plain);
    ASSERT_EQ(Cli({"keygen", "--seed", "99", "--digits", "3", "4", "--key-file", "{dir}/key"}).status, 0);

    const Outcome encrypted = Cli({"encrypt", "--key", "{dir}/key", "-o", "{dir}/cipher", "{dir}/plain"});
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    EXPECT_EQ(encrypted.out, "");
    const KeyFileContents key = ParseKeyFile(ReadFile("key"));
    const CipherResult whole =
        Encrypt(plain, *CheckKey(ReverseText(key.e), ReverseText(key.n), Direction::kEncrypt).key);
    EXPECT_TRUE(ReadFile("cipher") == whole.bytes);

    const Outcome decrypted = Cli({"decrypt", "--key", "{dir}/key", "-o", "{dir}/back", "{dir}/cipher"});
    ASSERT_EQ(decrypted.status, 0) << decrypted.err;
    EXPECT_TRUE(ReadFile("back") == plain);
    EXPECT_EQ(Mode("cipher"), Mode("plain"));  // cipher text is ordinary output
    EXPECT_EQ(Mode("back"), 0600u);            // a new decrypted file is for its owner only
}

// The input is read whole before the output is renamed over it.
TEST_F(CipherCommandsTest, AnOutputMayReplaceItsInput) {
    WriteFile("letter", "Hi");
    ASSERT_EQ(Cli({"encrypt", "-e", "13", "-n", "667", "-o", "{dir}/letter", "{dir}/letter"}).status, 0);
    EXPECT_EQ(ReadFile("letter"), "574138");
    ASSERT_EQ(Cli({"decrypt", "-d", "237", "-n", "667", "-o", "{dir}/letter", "{dir}/letter"}).status, 0);
    EXPECT_EQ(ReadFile("letter"), "Hi");
    EXPECT_EQ(Files(), std::vector<std::string>{"letter"});
}

TEST_F(CipherCommandsTest, KeyFilesWithEitherLineEnd) {
    std::string bytes = KeyFileBytes("732", "31", "766");  // d = 237, e = 13, n = 667, stored forms
    WriteFile("crlf.key", bytes);
    for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
    WriteFile("lf.key", bytes + "\n");
    for (const std::string name : {"crlf.key", "lf.key"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Cli({"encrypt", "--key", "{dir}/" + name}, "Hi").out, "574138");
        EXPECT_EQ(Cli({"decrypt", "--key={dir}/" + name}, "574138").out, "Hi");
    }
}

TEST_F(CipherCommandsTest, KeyFilesThatAreNotKeyFiles) {
    WriteFile("notes.txt", "d = 237\nn = 667\n");
    const Outcome outcome = Cli({"decrypt", "--key", "{dir}/notes.txt"}, "574138");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("veltrim-cli: decrypt: '" + Path("notes.txt") + "' is not a key file: "))
        << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    EXPECT_EQ(Cli({"encrypt", "--key", "{dir}/none"}, "Hi").err,
              "veltrim-cli: encrypt: cannot read '" + Path("none") + "': No such file or directory\n");
}

}  // namespace
}  // namespace veltrim::cli
