// Names and typed text in messages are quoted as coreutils quotes them, so
// that nothing a user or a file name holds reaches the terminal as a control.
#include "cli/quote.h"

#include <gtest/gtest.h>

#include <string>

#include "cli_fixture.h"

namespace veltrim::cli {
namespace {

TEST(QuoteTest, EscapesAreShownNotSent) {
    const struct {
        std::string text, shown;
    } rows[] = {
        {"plain.txt", "'plain.txt'"},
        {"", "''"},
        {"a b", "'a b'"},
        {"it's", "\"it's\""},
        {"it's $HOME", "'it'\\''s $HOME'"},
        {"\x1b[31mRED\x1b]0;title\a", "$'\\033''[31mRED'$'\\033'']0;title'$'\\a'"},
        {"a\nb\tc", "'a'$'\\n''b'$'\\t''c'"},
        {"del\x7f", "'del'$'\\177'"},
        {"鍵.txt", "'鍵.txt'"},                        // UTF-8 stays as it is
        {"\xc2\x9b" "2J", "$'\\302\\233''2J'"},         // a C1 control (CSI) in UTF-8
        {"bad\xff", "'bad'$'\\377'"},                  // not UTF-8
        {"\xe9\x8d", "$'\\351\\215'"},                 // a cut sequence
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(Quote(row.text), row.shown);
    }
    EXPECT_EQ(WithoutControls("a\x1b[2Jb\n"), "a\\033[2Jb\\n");
}

using QuotedMessagesTest = CliTest;

TEST_F(QuotedMessagesTest, TypedTextAndNamesInMessagesCarryNoControls) {
    Check({
        {{"factor", "\x1b[31mRED\x1b]0;title\a"}, 1, "",
         "veltrim-cli: factor: $'\\033''[31mRED'$'\\033'']0;title'$'\\a' is not a whole number\n"},
        {{"encrypt", "-e", "13", "-n", "667", "-o", "{dir}/missing/\x1b[2J"}, 1, "",
         "veltrim-cli: encrypt: cannot write '" + Path("missing/") + "'$'\\033''[2J': No such file or directory\n"},
        {{"calc", "1", "\x1b[2J", "2"}, 2, "",
         "veltrim-cli: calc: unknown operator $'\\033''[2J': use +, -, x, *, / or % (see 'veltrim-cli calc --help')\n"},
        {{"\x1b[2J"}, 2, "", "veltrim-cli: unknown command $'\\033''[2J' (see 'veltrim-cli --help')\n"},
    });
}

}  // namespace
}  // namespace veltrim::cli
