// `calc A OP B`: one calculator operation on two written numbers.  The rules
// of what is taken and what each operation gives are the calculator's own
// (Calculate); this file reads the operands and maps the outcome to output,
// messages and exit statuses.
#include <algorithm>
#include <optional>
#include <string>

#include "arith/calculator.h"
#include "arith/digit_string.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/quote.h"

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
    "FILE: its digits, with line breaks and the white space around each line ignored\n"
    "(at most 4 GiB; a file holding anything else is refused at once).\n"
    "\n"
    "Options:\n"
    "  --threads N  products and divisions of millions of digits use every core;\n"
    "               N threads instead (1 to 1024; the results are the same)\n"
    "\n"
    "Examples:\n"
    "  veltrim-cli calc 123 + 877\n"
    "  veltrim-cli calc @big.txt % 97\n";

namespace {

// An operand file holds at most this many bytes, line breaks included:
// room for numbers of four billion digits, far beyond the 10^8 digits the
// calculator is built for.
constexpr std::uint64_t kOperandFileLimit = std::uint64_t{1} << 32;
constexpr std::size_t kPiece = 1 << 16;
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
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number in a file: its lines, each without the white space around it,
// joined.  The file is read piece by piece and refused at the first piece
// holding anything else (white space inside a line included), so that a file
// that is no number costs one piece, and memory stays at the digits read.
struct OperandFile {
    std::optional<std::string> digits;  // set when the file holds a number
    bool not_digits = false;            // refused for what it holds; else `error` says why
};

OperandFile ReadOperandFile(const std::string& name, std::string& error) {
    StringInput no_input;  // never read: the name is a file's
    std::optional<Source> source = Source::Open(name, no_input, error);
    if (!source) return {};
    if (source->size() > kOperandFileLimit) {
        error = Quoted(name, false) + " is too large (more than " + std::to_string(kOperandFileLimit) + " bytes)";
        return {};
    }
    std::string number, piece(kPiece, '\0');
    std::uint64_t read = 0;
    bool line_start = true;  // only white space so far on this line
    bool blank_after = false;  // white space after the line's digits, so far at its end
    while (true) {
        const std::optional<std::size_t> got = source->Read(piece, error);
        if (!got) return {};
        if (*got == 0) return {std::move(number), false};
        read += *got;
        if (read > kOperandFileLimit) {
            error = Quoted(name, false) + " is too large (more than " + std::to_string(kOperandFileLimit) + " bytes)";
            return {};
        }
        for (const char c : std::string_view(piece).substr(0, *got)) {
            if (c == '\n') {
                line_start = true;
                blank_after = false;
            } else if (IsBlank(c)) {
                blank_after = !line_start;
            } else if (!IsDigit(c) || blank_after) {
                return {std::nullopt, true};
            } else {
                number += c;
                line_start = false;
            }
        }
    }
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
        return console.UsageError("unknown operator " + Quote(args[1]) + ": use +, -, x, *, / or %");
    }
    const auto not_digits = [&](int operand) {
        const std::string& arg = args[operand == 1 ? 0 : 2];
        std::string which = operand == 1 ? "the first operand" : "the second operand";
        if (arg.starts_with('@')) which += " (from " + Quote(arg.substr(1)) + ")";
        return console.Fail(kExitFailure, which + " holds something other than the digits 0-9");
    };
    std::string error;
    std::string operands[2];
    for (int i = 0; i < 2; ++i) {
        const std::string& arg = args[i == 0 ? 0 : 2];
        if (!arg.starts_with('@')) {
            operands[i] = arg;
            continue;
        }
        OperandFile file = ReadOperandFile(arg.substr(1), error);
        // The first operand is refused before the second, as the calculator does.
        if (file.not_digits) return not_digits(i == 1 && HoldsOnlyDigits(operands[0]) ? 2 : 1);
        if (!file.digits) return console.Fail(kExitFailure, error);
        operands[i] = std::move(*file.digits);
    }

    const CalcOutcome outcome = Calculate(name->operation, operands[0], operands[1], threads);
    switch (outcome.error) {
        case CalcError::kNone:
            break;
        case CalcError::kNotDigits:
            return not_digits(outcome.refused_operand);
        case CalcError::kNoDivisor:
            return console.Fail(kExitFailure, "the divisor is empty");
        case CalcError::kDivisionByZero:
            return console.Fail(kExitFailure, "division by zero");
        case CalcError::kOutOfRange:
            return console.Fail(kExitFailure, "the first operand of a difference is empty");
    }
    console.out << (name->remainder ? outcome.remainder : outcome.result) << "\n";
    if (!console.out.Flush()) return console.Fail(kExitFailure, "cannot write standard output");
    return kExitSuccess;
}

}  // namespace veltrim::cli
