// The options and operands of one command, read against a table of the
// options it knows.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrim::cli {

struct OptionRule {
    std::string_view name;  // "-e", "--key"
    int values;             // how many arguments follow it: 0, 1 or 2
};

struct ParsedArguments {
    std::map<std::string, std::vector<std::string>, std::less<>> options;  // by name, with their values
    std::vector<std::string> operands;

    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    // The first value of an option that was given.
    const std::string& Value(std::string_view name) const { return options.find(name)->second.front(); }
};

// Reads `args` against `rules`.  Options and operands may come in any order;
// "--" ends the options, and a lone "-" is an operand (standard input).  A
// long option with one value may also be written "--name=value".  An
// unknown option, a missing value or an option given twice makes it return
// nullopt with `error` saying which.
std::optional<ParsedArguments> ParseArguments(std::span<const std::string> args, std::span<const OptionRule> rules,
                                              std::string& error);

// The value of `text` when it is written with the digits 0-9 only and lies
// from `min` to `max`; nullopt otherwise.
std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t min, std::int64_t max);

}  // namespace veltrim::cli
