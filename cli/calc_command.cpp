// `calc A OP B`: one calculator operation on two written numbers.  The rules
// of what is taken and what each operation gives are the calculator's own
// (Calculate); this file reads the operands and maps the outcome to output,
// messages and exit statuses.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "arith/calculator.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/files.h"

namespace veltrim::cli {

const std::string_view kCalcHelp =
    "Usage: veltrim-cli calc [--threads N] A OP B\n"
    "Calculates with whole numbers of any length and prints the result on one line.\n"
    "\n"
    "OP is one of:\n"
    "  +        sum\n"
    "  -        difference (a negative one is printed with a minus sign)\n"
    "  x or *   product\n"
    "  /        quotient\n"
    "  %        remainder\n"
    "\n"
    "A and B are written with the digits 0-9 only.  An operand @FILE is read from\n"
    "FILE: its digits, with line breaks and the white space around each line ignored.\n"
    "\n"
    "Products and divisions of millions of digits use every core; --threads N\n"
    "uses N threads instead (1 to 1024); the results are the same.\n"
    "\n"
    "Examples:\n"
    "  veltrim-cli calc 123 + 877\n"
    "  veltrim-cli calc @big.txt % 97\n";

namespace {

constexpr std::uint64_t kOperandFileLimit = std::uint64_t{1} << 32;  // 4 GB of digits
constexpr std::int64_t kMaxThreads = 1024;

struct OperationName {
    std::string_view sign;
    CalcOperation operation;
    bool remainder;  // prints the remainder of the division, not the quotient
};

constexpr OperationName kOperations[] = {
    {"+", CalcOperation::kSum, false},      {"-", CalcOperation::kDifference, false},
    {"x", CalcOperation::kProduct, false},  {"*", CalcOperation::kProduct, false},
    {"/", CalcOperation::kDivision, false}, {"%", CalcOperation::kDivision, true},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The number a file holds: its lines, each without the white space around
// it, joined.
std::string JoinLines(const std::string& content) {
    std::string number;
    number.reserve(content.size());
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::size_t first = start, last = end;
        while (first < last && IsBlank(content[first])) ++first;
        while (last > first && IsBlank(content[last - 1])) --last;
        number.append(content, first, last - first);
        start = end + 1;
    }
    return number;
}

// The operand as typed, or the number in the file an @FILE operand names.
std::optional<std::string> ReadOperand(const std::string& arg, std::string& error) {
    if (!arg.starts_with('@')) return arg;
    std::optional<std::string> content = ReadWholeFile(arg.substr(1), kOperandFileLimit, error);
    if (!content) return std::nullopt;
    return JoinLines(*content);
}

}  // namespace

int RunCalc(std::span<const std::string> args, const Console& console) {
    unsigned threads = 0;  // one per core
    if (!args.empty() && (args[0] == "--threads" || args[0].starts_with("--threads="))) {
        const bool joined = args[0] != "--threads";
        if (!joined && args.size() < 2) return console.UsageError("--threads needs a number");
        const std::string_view text = joined ? std::string_view(args[0]).substr(10) : std::string_view(args[1]);
        const std::optional<std::int64_t> count = ParseNumber(text, 1, kMaxThreads);
        if (!count) return console.UsageError("--threads takes a whole number from 1 to " + std::to_string(kMaxThreads));
        threads = static_cast<unsigned>(*count);
        args = args.subspan(joined ? 1 : 2);
    }
    if (!args.empty() && args[0] == "--") args = args.subspan(1);  // the operands may then start with '-'
    if (args.size() != 3) return console.UsageError("expects A OP B, three arguments");
    const auto* name = std::find_if(std::begin(kOperations), std::end(kOperations),
                                    [&](const OperationName& o) { return o.sign == args[1]; });
    if (name == std::end(kOperations)) {
        return console.UsageError("unknown operator '" + args[1] + "': use +, -, x, *, / or %");
    }
    std::string error;
    const std::optional<std::string> a = ReadOperand(args[0], error);
    if (!a) return console.Fail(kExitFailure, error);
    const std::optional<std::string> b = ReadOperand(args[2], error);
    if (!b) return console.Fail(kExitFailure, error);

    const CalcOutcome outcome = Calculate(name->operation, *a, *b, threads);
    switch (outcome.error) {
        case CalcError::kNone:
            break;
        case CalcError::kNotDigits: {
            const std::string& arg = args[outcome.refused_operand == 1 ? 0 : 2];
            std::string which = outcome.refused_operand == 1 ? "the first operand" : "the second operand";
            if (arg.starts_with('@')) which += " (from '" + arg.substr(1) + "')";
            return console.Fail(kExitFailure, which + " holds something other than the digits 0-9");
        }
        case CalcError::kNoDivisor:
            return console.Fail(kExitFailure, "the divisor is empty");
        case CalcError::kDivisionByZero:
            return console.Fail(kExitFailure, "division by zero");
        case CalcError::kOutOfRange:
            return console.Fail(kExitFailure, "the first operand of a difference is empty");
    }
    console.out << (name->remainder ? outcome.remainder : outcome.result) << "\n" << std::flush;
    if (!console.out) return console.Fail(kExitFailure, "cannot write standard output");
    return kExitSuccess;
}

}  // namespace veltrim::cli
