/// @brief The options of a quavix-cli command line.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quavix::cli {

/// "--name value" options (repeatable), "--flag" switches and positional words. Anything not
/// declared by the command is a usage error.
class Arguments {
public:
    Arguments(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
              const std::set<std::string>& flags);

    bool Has(const std::string& flag) const { return flags_.count(flag) != 0; }
    std::optional<std::string> Value(const std::string& option) const;
    std::vector<std::string> Values(const std::string& option) const;
    const std::vector<std::string>& positional() const { return positional_; }
    /// A usage error for a command that takes no words but options: a stray word is most often
    /// a mistyped option or a value without its option.
    void RefuseWords() const;

    /// A whole number within [low, high] from option `name`, or `fallback` when it is absent.
    long long Integer(const std::string& name, long long fallback, long long low, long long high) const;
    /// A number (with "." and digits after it, if any) within [low, high] from option `name`, or
    /// `fallback` when it is absent.
    double Real(const std::string& name, double fallback, double low, double high) const;

private:
    std::map<std::string, std::vector<std::string>> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

}  // namespace quavix::cli
