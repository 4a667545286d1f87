// factor and crack in-process: coreutils' output format, refused input,
// and keys made by keygen cracked back to the same d and the same key file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli_fixture.h"

namespace veltrim::cli {
namespace {

struct Row {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string err;
};

class FactorCommandsTest : public CliTest {
protected:
    void Check(const std::vector<Row>& rows) const {
        for (const Row& row : rows) {
            std::string joined;
            for (const std::string& arg : row.args) joined += "[" + arg + "]";
            SCOPED_TRACE(joined + " < " + row.input);
            const Outcome outcome = Cli(row.args, row.input);
            EXPECT_EQ(outcome.status, row.status);
            EXPECT_EQ(outcome.out, row.out);
            EXPECT_EQ(outcome.err, row.err);
        }
    }

    // The lines "name = value" of keygen's or crack's output, by name.
    static std::string Field(const std::string& out, const std::string& name) {
        const std::size_t at = out.find(name + " = ");
        if (at == std::string::npos) return "";
        const std::size_t start = at + name.size() + 3;
        return out.substr(start, out.find('\n', start) - start);
    }
};

TEST_F(FactorCommandsTest, PrintsWhatCoreutilsFactorPrints) {
    Check({
        {{"factor", "0", "1", "2", "12"}, "", 0, "0:\n1:\n2: 2\n12: 2 2 3\n", ""},
        {{"factor", "007", "+12", " 9"}, "", 0, "7: 7\n12: 2 2 3\n9: 3 3\n", ""},  // read by value
        {{"factor", "4294967297"}, "", 0, "4294967297: 641 6700417\n", ""},
        {{"factor", "18446744073709551617"}, "", 0, "18446744073709551617: 274177 67280421310721\n", ""},
        {{"factor"}, "6\n  35 \t 97\n", 0, "6: 2 3\n35: 5 7\n97: 97\n", ""},  // numbers on standard input
        {{"factor"}, "", 0, "", ""},
        // A refused number is named; the others are still factored.
        {{"factor", "12a", "15"}, "", 1, "15: 3 5\n", "veltrim-cli: factor: '12a' is not a whole number\n"},
        {{"factor"}, "-4 8", 1, "8: 2 2 2\n", "veltrim-cli: factor: '-4' is not a whole number\n"},
        {{"factor", "1" + std::string(120, '0')},
         "",
         1,
         "",
         "veltrim-cli: factor: '1" + std::string(120, '0') + "': numbers of more than 120 digits are not factored\n"},
        {{"factor", "--explain", "6"},
         "",
         0,
         "6: 2 3\n  2: proven prime, by trial division\n  3: proven prime, by trial division\n",
         ""},
        {{"factor", "--threads", "0", "6"},
         "",
         2,
         "",
         "veltrim-cli: factor: the thread count must be a whole number from 1 to 256 (see 'veltrim-cli factor "
         "--help')\n"},
    });
}

// A number expected to take a minute or more is announced on standard
// error before the work, by its size alone: 2^330 has 100 digits and
// splits at once, but a hard number of 100 digits would take most of an
// hour.  Sixty digits take a second at most and get no line.
TEST_F(FactorCommandsTest, AnnouncesLongFactorisations) {
    const std::string power =
        "2187250724783011924372502227117621365353169430893212436425770606409952999199375923223513177023053824";
    std::string powers;
    for (int i = 0; i < 330; ++i) powers += " 2";
    const std::string sixty = "100000000000000000000000000000000000000000000000000000000000";
    std::string sixty_primes;
    for (int i = 0; i < 59; ++i) sixty_primes += " 2";
    for (int i = 0; i < 59; ++i) sixty_primes += " 5";
    const std::string announced =
        "veltrim-cli: factor: " + ExpectedTimeNotice(100, 1, " (--save DIR keeps the work)") + "\n";
    Check({
        {{"factor", "--threads", "1", sixty}, "", 0, sixty + ":" + sixty_primes + "\n", ""},
        {{"factor", "--threads", "1", power}, "", 0, power + ":" + powers + "\n", announced},
        {{"factor", "--threads", "1", "--save", "{dir}/saved", power},
         "",
         0,
         power + ":" + powers + "\n",
         "veltrim-cli: factor: " +
             ExpectedTimeNotice(100, 1, " and keeps the relations found in '" + Path("saved") + "'") + "\n"},
    });
    const Outcome cracked = Cli({"crack", "--threads", "1", "-e", "13", "-n", power});
    EXPECT_EQ(cracked.status, 1);
    EXPECT_TRUE(cracked.err.starts_with("veltrim-cli: crack: " + ExpectedTimeNotice(100, 1, "") +
                                        "\nveltrim-cli: crack: n = " + power + " is not the product"))
        << cracked.err;
    // The wording, at a size no test factors.
    EXPECT_EQ(ExpectedTimeNotice(60, 2, ""), "");
    EXPECT_EQ(ExpectedTimeNotice(100, 2, " (--save DIR keeps the work)"),
              "a 100-digit number: expected to take about 40 min with 2 threads (an estimate for a product of two "
              "primes of about the same size, timed on a 2-core machine; a number with a small factor goes much "
              "faster); Ctrl-C stops it (--save DIR keeps the work)");
    EXPECT_NE(ExpectedTimeNotice(120, 1, "").find("with 1 thread ("), std::string::npos);
    EXPECT_TRUE(ExpectedTimeNotice(85, 1, "").starts_with("an 85-digit number: "));
}

// --save keeps the sieve's relations in a folder, --resume goes on from
// them to the same answer, skipping (and naming) damaged lines.
TEST_F(FactorCommandsTest, SavesAndResumesRelations) {
    const std::string n = "86329148525670481518285502973273861";  // 35 digits, sieved
    const std::string answer = n + ": 161617962730461119 534155653661135419\n";
    const std::string file = "saved/relations-" + n + ".txt";
    Check({{{"factor", "--save", "{dir}/saved", n}, "", 0, answer, ""}});
    const std::string lines = ReadFile(file);
    ASSERT_EQ(lines.substr(0, lines.find(' ', 18)), "veltrim-relations 1");
    ASSERT_EQ(lines.back(), '\n');
    // The first half of the lines, a damaged line among them and a last
    // line cut short: the resumed run has to sieve more.
    std::string damaged;
    std::size_t line = 0, relations = 0;
    for (std::size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos && line < 500; at = end + 1) {
        damaged += lines.substr(at, end + 1 - at);
        relations += lines.compare(at, 2, "r ") == 0;
        if (++line == 3) damaged += "r 12345 2\n";
    }
    damaged += "r 1234";
    WriteFile(file, damaged);
    const std::string path = Path(file);
    Check({{{"factor", "--resume", "{dir}/saved", n},
            "",
            0,
            answer,
            "veltrim-cli: factor: '" + path + "' line 4 skipped: a relation that does not hold: y^2 - k n is not the "
            "product of its factors\n"
            "veltrim-cli: factor: '" + path + "' line 502 skipped: a relation that does not hold: y^2 - k n is not the "
            "product of its factors\n"  // the partial last line
            "veltrim-cli: factor: resumed from '" + path + "': " + std::to_string(relations) +
                " relations, 2 lines skipped\n"}});
    // Saving went on after a line break of its own.
    EXPECT_EQ(ReadFile(file).substr(0, damaged.size() + 1), damaged + "\n");
}

TEST_F(FactorCommandsTest, RefusesFoldersOfOtherRuns) {
    const std::string n = "86329148525670481518285502973273861";
    const std::string header = "veltrim-relations 1 n=" + n + " k=1 base=321 large=227102\n";
    std::filesystem::create_directory(Path("saved"));
    WriteFile("saved/relations-" + n + ".txt", header);
    const std::string see = " (see 'veltrim-cli factor --help')\n";
    const std::string file = Path("saved/relations-" + n + ".txt");
    Check({
        {{"factor", "--resume", "{dir}/saved", "1000000016000000063"},
         "",
         1,
         "",
         "veltrim-cli: factor: cannot resume from '" + file + "': the relations of " + n +
             ", not of a factor of 1000000016000000063\n"},
        {{"factor", "--save", "{dir}/saved", n},
         "",
         1,
         "",
         "veltrim-cli: factor: '" + Path("saved") + "' holds saved relations already ('relations-" + n +
             ".txt'): continue from them with --resume, or save to another folder\n"},
        {{"factor", "--resume", "{dir}/missing", n},
         "",
         1,
         "",
         "veltrim-cli: factor: cannot resume from '" + Path("missing") + "': No such file or directory\n"},
        {{"factor", "--save", "{dir}/a", "--resume", "{dir}/b", n},
         "",
         2,
         "",
         "veltrim-cli: factor: give either --save or --resume, not both" + see},
        {{"factor", "--save", "{dir}/a", n, "15"},
         "",
         2,
         "",
         "veltrim-cli: factor: --save and --resume take exactly one number" + see},
    });
    EXPECT_EQ(ReadFile("saved/relations-" + n + ".txt"), header);
    // A file under the name of another number.
    std::filesystem::rename(Path("saved/relations-" + n + ".txt"), Path("saved/relations-15.txt"));
    Check({{{"factor", "--resume", "{dir}/saved", n},
            "",
            1,
            "",
            "veltrim-cli: factor: cannot resume from '" + Path("saved/relations-15.txt") + "': its relations are of " +
                n + ", not of the number its name gives\n"}});
}

TEST_F(FactorCommandsTest, CrackRefusals) {
    const std::string see = " (see 'veltrim-cli crack --help')\n";
    const std::string too_large = std::string(1, '1').append(120, '0');  // 121 digits
    Check({
        {{"crack"}, "", 2, "", "veltrim-cli: crack: the key is missing: give -e and -n, or --key" + see},
        {{"crack", "-e", "13"}, "", 2, "", "veltrim-cli: crack: -e and -n go together" + see},
        {{"crack", "-e", "13", "-n", "x"}, "", 1, "", "veltrim-cli: crack: the key is refused (-n): 'x' is not a whole number\n"},
        {{"crack", "-e", "13", "-n", "10201"},
         "",
         1,
         "",
         "veltrim-cli: crack: n = 10201 is not the product of two distinct primes (n = 101 x 101)\n"},
        {{"crack", "-e", "13", "-n", "13231"},
         "",
         1,
         "",
         "veltrim-cli: crack: e = 13 has no inverse modulo phi = (p - 1)(q - 1) = 13000: both are divisible by 13\n"},
        {{"crack", "-e", "13", "-n", too_large},
         "",
         1,
         "",
         "veltrim-cli: crack: e and n may have at most 120 digits\n"},
        {{"crack", "--key", "{dir}/none"}, "", 1, "", "veltrim-cli: crack: cannot read '" + Path("none") + "': No such file or directory\n"},
    });
}

// Keys from keygen at small, middle and full size: crack finds p, q and d
// from e and n, and writes the key file keygen wrote, byte for byte.
TEST_F(FactorCommandsTest, CracksKeysThatKeygenMakes) {
    const std::vector<std::vector<std::string>> digit_counts = {{"3", "3"}, {"8", "9"}, {"16", "16"}};
    for (const auto& digits : digit_counts) {
        for (const std::string seed : {"1", "86400", "1700000000"}) {
            SCOPED_TRACE(digits[0] + "/" + digits[1] + " seed " + seed);
            const Outcome made = Cli({"keygen", "--digits", digits[0], digits[1], "--seed", seed, "--key-file",
                                      "{dir}/made.key"});
            ASSERT_EQ(made.status, 0) << made.err;
            const std::string n = Field(made.out, "n").substr(0, Field(made.out, "n").find(' '));
            const Outcome cracked = Cli({"crack", "-e", "13", "-n", n, "--key-file", "{dir}/cracked.key"});
            ASSERT_EQ(cracked.status, 0) << cracked.err;
            EXPECT_EQ(Field(cracked.out, "d"), Field(made.out, "d"));
            const std::string p = Field(made.out, "p"), q = Field(made.out, "q");
            const bool p_first = p.size() < q.size() || (p.size() == q.size() && p < q);
            EXPECT_EQ(Field(cracked.out, "p"), p_first ? p : q);
            EXPECT_EQ(Field(cracked.out, "q"), p_first ? q : p);
            EXPECT_EQ(ReadFile("cracked.key"), ReadFile("made.key"));
            // The same from the key file itself.
            const Outcome from_file = Cli({"crack", "--key", "{dir}/made.key"});
            EXPECT_EQ(Field(from_file.out, "d"), Field(made.out, "d"));
        }
    }
}

}  // namespace
}  // namespace veltrim::cli
