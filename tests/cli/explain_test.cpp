// --explain: standard output stays the result exactly as without it, and the
// working on standard error shows the records the file holds.
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace veltrim::cli {
namespace {

using ExplainTest = CliTest;

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& extra) {
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The records the working shows, put back together from its lines
// "in the file: length character 'X' (...), then the digits units first: D".
std::string ShownRecords(const std::string& err) {
    const std::string start = "in the file: length character '", digits = "), then the digits units first: ";
    std::string records;
    for (std::size_t at = err.find(start); at != std::string::npos; at = err.find(start, at + 1)) {
        const std::size_t length_character = at + start.size();
        const std::size_t from = err.find(digits, length_character);
        const std::size_t end = err.find('\n', from);
        if (from == std::string::npos || end == std::string::npos) break;
        records += err[length_character];
        records += err.substr(from + digits.size(), end - from - digits.size());
    }
    return records;
}

TEST_F(ExplainTest, OutputStaysTheSameAndTheRecordsShownAreTheFiles) {
    // A 16-digit key: the records are 25 to 32 bytes long.
    const Outcome key = Cli({"keygen", "--seed", "1000", "--key-file", "{dir}/k.key"});
    ASSERT_EQ(key.status, 0);
    std::string plain;
    for (int i = 0; i < 40; ++i) plain.push_back(static_cast<char>(i * 37 % 256));
    WriteFile("plain", plain);

    const std::vector<std::string> encrypt = {"encrypt", "--key", "{dir}/k.key", "{dir}/plain"};
    const Outcome quiet = Cli(encrypt);
    const Outcome explained = Cli(With(encrypt, {"--explain", "--records", "11"}));
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(explained.status, 0);
    EXPECT_EQ(explained.out, quiet.out);
    const std::string shown = ShownRecords(explained.err);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, quiet.out.substr(0, shown.size()));
    EXPECT_NE(explained.err.find("Record 11 "), std::string::npos);
    EXPECT_EQ(explained.err.find("Record 12 "), std::string::npos);

    WriteFile("cipher", quiet.out);
    const std::vector<std::string> decrypt = {"decrypt", "--key", "{dir}/k.key", "--explain", "{dir}/cipher"};
    const Outcome back = Cli(decrypt);
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.out, plain);
    const std::string shown_back = ShownRecords(back.err);
    EXPECT_EQ(shown_back, quiet.out.substr(0, shown_back.size()));
    EXPECT_NE(back.err.find("Record 8 "), std::string::npos);  // eight by default
    EXPECT_EQ(back.err.find("Record 9 "), std::string::npos);
}

TEST_F(ExplainTest, KeygenAndCrackShowTheTableThatGivesTheirD) {
    const std::vector<std::string> keygen = {"keygen", "--digits", "8", "9", "--seed", "1000"};
    const Outcome quiet = Cli(keygen);
    const Outcome explained = Cli(With(keygen, {"--explain"}));
    EXPECT_EQ(explained.status, 0);
    EXPECT_EQ(explained.out, quiet.out);
    EXPECT_EQ(quiet.err, "");
    // p = 60710653: the search from c1 = 60710643 rejected four candidates.
    EXPECT_NE(explained.err.find("c1 = 60710643"), std::string::npos) << explained.err;
    EXPECT_NE(explained.err.find("4 candidates rejected"), std::string::npos);
    EXPECT_NE(explained.err.find("d = 10703023762862797 (the key's d)"), std::string::npos);

    const Outcome crack = Cli({"crack", "-e", "13", "-n", "15459923528383963", "--explain"});
    EXPECT_EQ(crack.status, 0);
    EXPECT_NE(crack.out.find("d = 10703023762862797 (54 bits)\n"), std::string::npos);
    EXPECT_NE(crack.err.find("d = 10703023762862797 (the key's d)"), std::string::npos) << crack.err;

    // An e with no inverse: the table still shows where it ends, then the failure.
    const Outcome refused = Cli({"crack", "-e", "7", "-n", "667", "--explain"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("The last remainder is 7, not 1: e has no inverse modulo phi.\n"
                               "veltrim-cli: crack: e = 7 has no inverse"),
              std::string::npos)
        << refused.err;
}

TEST_F(ExplainTest, RecordCountErrors) {
    const std::string see = " (see 'veltrim-cli encrypt --help')\n";
    Check({
        {{"encrypt", "-e", "13", "-n", "667", "--records", "3"}, "Hi", 2, "",
         "veltrim-cli: encrypt: --records goes with --explain" + see},
        {{"encrypt", "-e", "13", "-n", "667", "--explain", "--records", "0"}, "Hi", 2, "",
         "veltrim-cli: encrypt: the record count must be a whole number from 1 to 1000" + see},
    });
    // Fewer bytes than records: the working shows those there are.
    const Outcome two = Cli({"encrypt", "-e", "13", "-n", "667", "--explain"}, "Hi");
    EXPECT_EQ(two.out, "574138");
    EXPECT_EQ(ShownRecords(two.err), "574138");
}

}  // namespace
}  // namespace veltrim::cli
