/// @brief The options of a quavix-cli command line.
#include "arguments.h"

#include "cli_error.h"

#include <charconv>
#include <cstdio>

namespace quavix::cli {

// Sorts the words in one pass. A word that does not start with "--" is positional, even a lone
// "-". A declared flag is recorded. A declared value option takes the next word as its value
// whatever it looks like, so "--rate --samples" gives --rate the value "--samples". Any other "--"
// word is a usage error.
Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flags) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.rfind("--", 0) != 0) {
            positional_.push_back(word);
        } else if (flags.count(word)) {
            flags_.insert(word);
        } else if (valueOptions.count(word)) {
            // A value option given as the last word has no value to take.
            if (i + 1 >= words.size()) throw CliError{kExitUsage, word + " needs a value"};
            // A repeated option appends its value; ++i steps over that value so it is not read
            // again as a word.
            values_[word].push_back(words[++i]);
        } else {
            throw CliError{kExitUsage, "unknown option " + word};
        }
    }
}

std::optional<std::string> Arguments::Value(const std::string& option) const {
    const auto it = values_.find(option);
    if (it == values_.end()) return std::nullopt;
    // When an option is repeated, the last value given wins: "--gain 2 --gain 3" yields "3".
    // Values returns them all in order.
    return it->second.back();
}

std::vector<std::string> Arguments::Values(const std::string& option) const {
    const auto it = values_.find(option);
    return it == values_.end() ? std::vector<std::string>{} : it->second;
}

void Arguments::RefuseWords() const {
    if (!positional_.empty()) throw CliError{kExitUsage, "unexpected word \"" + positional_.front() + "\""};
}

long long Arguments::Integer(const std::string& name, long long fallback, long long low, long long high) const {
    const auto text = Value(name);
    if (!text) return fallback;
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars takes no leading whitespace or "+". The end check rejects trailing text such as
    // "12x", and the bounds are inclusive.
    if (error != std::errc{} || end != text->data() + text->size() || value < low || value > high)
        throw CliError{kExitUsage, name + " needs a whole number from " + std::to_string(low) + " to " +
                                       std::to_string(high) + ", not \"" + *text + "\""};
    return value;
}

double Arguments::Real(const std::string& name, double fallback, double low, double high) const {
    const auto text = Value(name);
    if (!text) return fallback;
    double value = 0.0;
    // chars_format::fixed stops before an exponent, so "1e3" parses only "1" and then fails the
    // end check.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value, std::chars_format::fixed);
    // The range test is written negated so that a parsed NaN, which fails every comparison, is
    // refused too.
    if (error != std::errc{} || end != text->data() + text->size() || !(value >= low && value <= high)) {
        char range[64];
        // %g keeps the bounds short in the message, e.g. "0.5 to 1000".
        std::snprintf(range, sizeof range, "%g to %g", low, high);
        throw CliError{kExitUsage, name + " needs a number from " + range + ", not \"" + *text + "\""};
    }
    return value;
}

}  // namespace quavix::cli
