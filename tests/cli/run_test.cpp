// The command line's frame, calc and keygen, in-process: argv -> exact
// standard output, standard error and exit status.
#include <algorithm>
#include <string>
#include <vector>

#include "arith/digit_string.h"
#include "cli/commands.h"
#include "cli_fixture.h"
#include "keys/key_file.h"

namespace veltrim::cli {
namespace {

// One command line with its exact expected results: args exclude the program name, so an empty
// args list checks the "no command given" case, and out and err must match byte for byte.
struct Row {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

class RunTest : public CliTest {
protected:
    // Replays every row through Cli and compares status, standard output and standard error each
    // on its own, so a failing row still reports all three and the later rows still run.
    void Check(const std::vector<Row>& rows) const {
        for (const Row& row : rows) {
            std::string joined;
            // Each argument is wrapped in brackets for the trace so that empty arguments and ones
            // holding blanks stay visible: {"calc", "", "+", ""} traces as [calc][][+][].
            for (const std::string& arg : row.args) joined += "[" + arg + "]";
            SCOPED_TRACE(joined);
            const Outcome outcome = Cli(row.args);
            EXPECT_EQ(outcome.status, row.status);
            EXPECT_EQ(outcome.out, row.out);
            EXPECT_EQ(outcome.err, row.err);
        }
    }
};

// Usage errors exit with 2 and write only to standard error, naming the subcommand's own --help;
// help and version exit with 0 and write nothing to standard error. Help is honoured before the
// other options are checked, so "--digits 3 --help" prints help although "--digits 3" alone is
// refused for lacking a second value.
TEST_F(RunTest, HelpVersionAndUsageErrors) {
    Check({
        {{"--version"}, 0, "veltrim-cli 1.0.0\n", ""},
        {{"calc", "--help"}, 0, std::string(kCalcHelp), ""},
        {{"keygen", "--digits", "3", "--help"}, 0, std::string(kKeygenHelp), ""},  // help wins over the rest
        {{}, 2, "", "veltrim-cli: no command given (see 'veltrim-cli --help')\n"},
        {{"frobnicate"}, 2, "", "veltrim-cli: unknown command 'frobnicate' (see 'veltrim-cli --help')\n"},
        {{"--bogus"}, 2, "", "veltrim-cli: unknown option '--bogus' (see 'veltrim-cli --help')\n"},
        {{"keygen", "-x"}, 2, "", "veltrim-cli: keygen: unknown option '-x' (see 'veltrim-cli keygen --help')\n"},
        {{"keygen", "--digits", "3"},
         2,
         "",
         "veltrim-cli: keygen: option '--digits' needs two values (see 'veltrim-cli keygen --help')\n"},
        {{"keygen", "--digits", "2", "16"},
         2,
         "",
         "veltrim-cli: keygen: a digit count must be a whole number from 3 to 16, not '2' "
         "(see 'veltrim-cli keygen --help')\n"},
        {{"keygen", "--digits", "3", "17"},
         2,
         "",
         "veltrim-cli: keygen: a digit count must be a whole number from 3 to 16, not '17' "
         "(see 'veltrim-cli keygen --help')\n"},
        {{"keygen", "--seed", "4294967296"},
         2,
         "",
         "veltrim-cli: keygen: the seed must be a whole number from 0 to 4294967295 "
         "(see 'veltrim-cli keygen --help')\n"},
        {{"keygen", "--seed", "-1"},
         2,
         "",
         "veltrim-cli: keygen: the seed must be a whole number from 0 to 4294967295 "
         "(see 'veltrim-cli keygen --help')\n"},
        {{"keygen", "--seed=1", "--seed", "2"},
         2,
         "",
         "veltrim-cli: keygen: option '--seed' given twice (see 'veltrim-cli keygen --help')\n"},
        {{"keygen", "now"}, 2, "", "veltrim-cli: keygen: unexpected argument 'now' (see 'veltrim-cli keygen --help')\n"},
        {{"keygen", "--key-file", "-"},
         2,
         "",
         "veltrim-cli: keygen: the key file needs a file name (see 'veltrim-cli keygen --help')\n"},
        {{"calc", "1", "+"}, 2, "", "veltrim-cli: calc: expects A OP B, three arguments (see 'veltrim-cli calc --help')\n"},
        {{"calc", "2", "^", "3"},
         2,
         "",
         "veltrim-cli: calc: unknown operator '^': use +, -, x, *, / or % (see 'veltrim-cli calc --help')\n"},
        {{"calc", "--threads"}, 2, "", "veltrim-cli: calc: --threads needs a number (see 'veltrim-cli calc --help')\n"},
        {{"calc", "--threads", "0", "1", "+", "1"},
         2,
         "",
         "veltrim-cli: calc: --threads takes a whole number from 1 to 1024 (see 'veltrim-cli calc --help')\n"},
        {{"calc", "--threads=x", "1", "+", "1"},
         2,
         "",
         "veltrim-cli: calc: --threads takes a whole number from 1 to 1024 (see 'veltrim-cli calc --help')\n"},
    });
}

// Refusals of well-formed commands exit with 1, unlike the usage errors above that exit with 2.
// Operands are kept as digit strings: "05" + "1" keeps its high zero as "06", two empty operands
// give an empty line, and a difference may come out negative. "00" counts as a zero divisor. After
// "--", "-3" is taken as an operand and refused, since a sign is not a digit.
TEST_F(RunTest, CalcResultsAndRefusals) {
    Check({
        {{"calc", "123", "+", "877"}, 0, "1000\n", ""},
        {{"calc", "05", "+", "1"}, 0, "06\n", ""},  // high zeros carried through, as on the calculator page
        {{"calc", "", "+", ""}, 0, "\n", ""},
        {{"calc", "1000", "-", "999"}, 0, "1\n", ""},
        {{"calc", "3", "-", "5"}, 0, "-2\n", ""},
        {{"calc", "12", "x", "34"}, 0, "408\n", ""},
        {{"calc", "12", "*", "34"}, 0, "408\n", ""},
        {{"calc", "100", "/", "7"}, 0, "14\n", ""},
        {{"calc", "100", "%", "7"}, 0, "2\n", ""},
        {{"calc", "5", "%", "7"}, 0, "5\n", ""},
        {{"calc", "--", "5", "-", "7"}, 0, "-2\n", ""},
        {{"calc", "--threads", "2", "12", "x", "34"}, 0, "408\n", ""},
        {{"calc", "--threads=1", "100", "%", "7"}, 0, "2\n", ""},
        {{"calc", "--threads", "3", "--", "5", "-", "7"}, 0, "-2\n", ""},
        {{"calc", "7", "/", "0"}, 1, "", "veltrim-cli: calc: division by zero\n"},
        {{"calc", "7", "%", "00"}, 1, "", "veltrim-cli: calc: division by zero\n"},
        {{"calc", "7", "/", ""}, 1, "", "veltrim-cli: calc: the divisor is empty\n"},
        {{"calc", "", "-", "5"}, 1, "", "veltrim-cli: calc: the first operand of a difference is empty\n"},
        {{"calc", "1 2", "+", "3"}, 1, "", "veltrim-cli: calc: the first operand holds something other than the digits 0-9\n"},
        {{"calc", "--", "-3", "+", "5"},
         1,
         "",
         "veltrim-cli: calc: the first operand holds something other than the digits 0-9\n"},
        {{"calc", "3", "x", "+5"}, 1, "", "veltrim-cli: calc: the second operand holds something other than the digits 0-9\n"},
    });
}

// An operand written "@path" is read from that file; "{dir}" in an argument stands for the
// fixture's directory, which is why messages are expected with Path(...) of the same name.
TEST_F(RunTest, CalcReadsOperandFiles) {
    // The lines are trimmed and joined: "  12", "34 ", "" and " 56\t" give 123456, so "+ 1" gives
    // 123457 and "1 x" gives 123456.
    WriteFile("lines.txt", "  12\r\n34 \n\n 56\t\n");  // line breaks and the blanks around lines go
    WriteFile("spaced.txt", "12 34\n");               // a blank inside a line is no digit
    // An empty file reads as an empty operand, so "+ 7" prints 7, just as "" + "" prints an empty
    // line.
    WriteFile("empty.txt", "");
    Check({
        {{"calc", "@{dir}/lines.txt", "+", "1"}, 0, "123457\n", ""},
        {{"calc", "1", "x", "@{dir}/lines.txt"}, 0, "123456\n", ""},
        {{"calc", "@{dir}/empty.txt", "+", "7"}, 0, "7\n", ""},
        {{"calc", "1", "+", "@{dir}/spaced.txt"},
         1,
         "",
         "veltrim-cli: calc: the second operand (from '" + Path("spaced.txt") +
             "') holds something other than the digits 0-9\n"},
        {{"calc", "@{dir}/missing.txt", "+", "1"},
         1,
         "",
         "veltrim-cli: calc: cannot read '" + Path("missing.txt") + "': No such file or directory\n"},
        {{"calc", "@{dir}", "+", "1"}, 1, "", "veltrim-cli: calc: cannot read '" + dir_.string() + "': Is a directory\n"},
    });
}

// The operand is n = 1000000 nines, read from a file, so this also checks that reading and
// arithmetic both scale to a million digits.
TEST_F(RunTest, CalcTakesOperandsOfAMillionDigits) {
    WriteFile("nines.txt", std::string(1000000, '9') + "\n");
    const Outcome sum = Cli({"calc", "@{dir}/nines.txt", "+", "1"});
    EXPECT_EQ(sum.status, 0);
    EXPECT_TRUE(sum.out == "1" + std::string(1000000, '0') + "\n");  // no million-digit failure text
    // (10^n - 1)^2 = 10^2n - 2 * 10^n + 1
    const Outcome square = Cli({"calc", "@{dir}/nines.txt", "x", "@{dir}/nines.txt"});
    // With n = 1000000, 10^2000000 - 2 * 10^1000000 + 1 is written as 999999 nines, an 8, 999999
    // zeros and a final 1, two million digits in all.
    EXPECT_TRUE(square.out == std::string(999999, '9') + "8" + std::string(999999, '0') + "1\n");
    // A million nines is 10^(2 * 500000) - 1, so the remainder must be 0.
    EXPECT_EQ(Cli({"calc", "@{dir}/nines.txt", "%", "11"}).out, "0\n");  // 10^(2k) - 1 is a multiple of 11
}

// The five lines printed for a seed come from the key creation core with a
// stepping clock; they stay the same from run to run.
TEST_F(RunTest, KeygenWithASeedIsReproducible) {
    // Worked check of the expected lines: 659 x 929 = 612211, which lies between 2^19 and 2^20,
    // hence 20 bits; with phi = 658 x 928 = 610624, 13 x 563653 = 7327489 = 12 x 610624 + 1, so d
    // inverts e.
    const std::string expected =
        "p = 659\n"
        "q = 929\n"
        "e = 13 (4 bits)\n"
        "n = 612211 (20 bits)\n"
        "d = 563653 (20 bits)\n";
    // Two runs with the same seed must print the same lines, which is what makes a seed
    // reproducible.
    for (int run = 0; run < 2; ++run) {
        const Outcome outcome = Cli({"keygen", "--seed", "5", "--digits", "3", "3"});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, expected);
        EXPECT_EQ(outcome.err, "");
    }
    // Without --digits, keygen uses 16 and 16 digits; the equal output of the explicit command
    // shows that default.
    const Outcome full = Cli({"keygen", "--seed", "1700000000"});  // the default 16 and 16 digits
    ASSERT_EQ(full.status, 0);
    EXPECT_EQ(full.out, Cli({"keygen", "--seed=1700000000", "--digits", "16", "16"}).out);
    // Exactly five lines, one each for p, q, e, n and d.
    EXPECT_EQ(std::count(full.out.begin(), full.out.end(), '\n'), 5);
}

// An existing file with mode 0644 is replaced and must end up with mode 0600.
TEST_F(RunTest, KeygenWritesTheKeyFileForItsOwnerOnly) {
    WriteFile("key.txt", "an older key");
    chmod(Path("key.txt").c_str(), 0644);
    const Outcome outcome = Cli({"keygen", "--seed", "5", "--digits", "3", "3", "--key-file", "{dir}/key.txt"});
    ASSERT_EQ(outcome.status, 0);
    const KeyFileContents key = ParseKeyFile(ReadFile("key.txt"));
    ASSERT_EQ(key.error, "");
    EXPECT_EQ(ReadFile("key.txt"), KeyFileBytes(key.d, key.e, key.n));
    // The parsed key holds n and d with their digits in reverse of the printed order, so
    // ReverseText is applied before looking for them in standard output.
    EXPECT_NE(outcome.out.find("n = " + ReverseText(key.n) + " ("), std::string::npos);
    EXPECT_NE(outcome.out.find("d = " + ReverseText(key.d) + " ("), std::string::npos);
    EXPECT_EQ(Mode("key.txt"), 0600u);
    // Only key.txt remains in the directory, so no other file is left beside it after the write.
    EXPECT_EQ(Files(), std::vector<std::string>{"key.txt"});
}

// When the key file cannot be created, the run exits with 1 and standard output stays empty: the
// key lines are printed only when the file has been written.
TEST_F(RunTest, KeygenPrintsNothingWhenTheKeyFileCannotBeWritten) {
    const Outcome outcome = Cli({"keygen", "--seed", "5", "--digits", "3", "3", "--key-file", "{dir}/no/key.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "veltrim-cli: keygen: cannot write '" + Path("no/key.txt") + "': No such file or directory\n");
}

}  // namespace
}  // namespace veltrim::cli
