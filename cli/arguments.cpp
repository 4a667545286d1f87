/*
 * Splits command-line arguments into operands and options, checking each option against a table of
 * rules that says how many values it takes, and parses bounded decimal numbers. ParseArguments
 * walks the arguments once, stops at the first error, and reports it through `error` with an empty
 * result.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>

#include "cli/quote.h"

namespace veltrim::cli {
namespace {

// Linear search for the first rule whose name matches exactly; nullptr when no rule does.
const OptionRule* Find(std::span<const OptionRule> rules, std::string_view name) {
    const auto it = std::find_if(rules.begin(), rules.end(), [&](const OptionRule& s) { return s.name == name; });
    return it == rules.end() ? nullptr : &*it;
}

}  // namespace

std::optional<ParsedArguments> ParseArguments(std::span<const std::string> args, std::span<const OptionRule> rules,
                                              std::string& error) {
    ParsedArguments parsed;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are operands, as is every argument after "--".
        if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        std::string name = arg;
        std::vector<std::string> values;
        const std::size_t equals = arg.find('=');
        // The whole argument is tried as a name first; only if that fails is "--name=value" split,
        // and only a one-value rule accepts '=', e.g. "--out=x" gives name "--out" and values
        // {"x"}.
        const OptionRule* rule = Find(rules, arg);
        if (rule == nullptr && arg.starts_with("--") && equals != std::string::npos) {
            name = arg.substr(0, equals);
            rule = Find(rules, name);
            if (rule != nullptr && rule->values != 1) {
                error = "option " + Quote(name) + " does not take '='";
                return std::nullopt;
            }
            if (rule != nullptr) values.push_back(arg.substr(equals + 1));
        }
        if (rule == nullptr) {
            error = "unknown option " + Quote(arg);
            return std::nullopt;
        }
        if (parsed.Has(name)) {
            error = "option " + Quote(name) + " given twice";
            return std::nullopt;
        }
        // Missing values come from the following arguments even when they start with '-': a
        // two-value rule followed by "3 -4" takes both.
        while (static_cast<int>(values.size()) < rule->values) {
            if (++i == args.size()) {
                error = "option " + Quote(name) + " needs " + (rule->values == 1 ? "a value" : "two values");
                return std::nullopt;
            }
            values.push_back(args[i]);
        }
        parsed.options.emplace(std::move(name), std::move(values));
    }
    return parsed;
}

std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t min, std::int64_t max) {
    // The digit check rejects signs that from_chars would accept; a number past the int64 range
    // makes from_chars fail, giving nullopt.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace veltrim::cli
