#pragma once
// The runner's command line: what it was asked to load, type, print and write, read GNU style
// ("--opt value", "--opt=value", "--" before operands that begin with "-").

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RunnerOptions {

/// A step budget far above any program that ends, below one that loops for ever for more than a few seconds.
inline constexpr int64_t kDefaultMaxSteps = 10'000'000;

/// What --print names: the display line, X, the stack, the registers, the flags or a matrix.
enum class Print { Display, X, Stack, Regs, Flags, Matrix };

struct PrintItem {
    Print what = Print::Display;
    char letter = 0; ///< the matrix letter, A to E, for Print::Matrix
    bool operator==(const PrintItem&) const = default;
};

struct Options {
    std::vector<std::string> listings; ///< in order; "-" is standard input
    std::vector<std::string> memories; ///< in order, loaded before the listings
    std::string keys;                  ///< every --keys, joined by a blank
    std::optional<std::string> format;
    std::vector<PrintItem> prints; ///< none: the display line alone
    std::optional<std::string> writeListing;
    bool trace = false;
    bool check = false;
    int64_t maxSteps = kDefaultMaxSteps;
    std::optional<double> timeoutSeconds;
    bool help = false;
    bool version = false;
};

/// Reads the arguments (without the program's name) into o; the reason when they are bad.
std::optional<std::string> Parse(std::span<const std::string_view> args, Options& o);

/// The --help text: every option, what is printed where, and the exit statuses.
std::string_view HelpText();

} // namespace RunnerOptions
