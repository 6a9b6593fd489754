#pragma once
// What the three stored formats share: compact JSON text, numbers that always read back, member kinds checked
// one by one, and the saved value form of one calculator value.

#include "ground/state.h"
#include "persist/format/file_limits.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace JsonForm {

using Json = nlohmann::ordered_json;

/// A JSON number for x in its shortest exact form: a whole number as an integer ("0", "3"), other values as
/// the shortest decimal that reads back to x ("0.3"). A non-finite x, which JSON cannot hold, gives 0.
Json number(double x);

/// The compact text of j (no blanks, members in insertion order). Never throws: text that is not valid UTF-8
/// is written with replacement characters.
std::string dump(const Json& j);

/// Why a text did not give a JSON object.
struct ParseError {
    std::string reason;
};

/// The object a text holds. Blanks around it are dropped; a text that is then empty gives the empty object
/// when emptyIsObject is set, and an error otherwise. Anything but one JSON object is an error.
std::optional<Json> parseObject(std::string_view text, bool emptyIsObject, ParseError* error = nullptr);

/// The outcome of reading one stored file: whether its text was a JSON object (nothing is applied when it is
/// not), why not, and how many members were ignored because they were of the wrong kind or out of bounds.
struct ReadReport {
    bool parsed = false; // false too for a file refused whole because it passes a limit (reason says which)
    std::string reason;
    int ignored = 0;
};

/// The object a stored file's text holds (blank text is the empty object), with report.parsed and
/// report.reason set to say whether it was one.
std::optional<Json> parseStored(std::string_view text, ReadReport& report);

/// A JSON string's text, or nullptr for any other kind.
const std::string* text(const Json& j);
/// A JSON true or false, or nothing for any other kind.
std::optional<bool> boolean(const Json& j);
/// A JSON number cut toward zero and held within the int64 range, or nothing for any other kind.
std::optional<int64_t> wholeNumber(const Json& j);
/// A JSON number as a finite double, or nothing for any other kind.
std::optional<double> realNumber(const Json& j);

/// Program lines longer than this are no step code the calculator writes; readers ignore them.
constexpr size_t kMaxStepCodeLength = FileLimits::kMaxStepCodeLength;

/// Why matrices read from a file may not be stored, or the empty text when they may: incoming gives, for
/// each letter the file replaces, the element count of its new matrix; the letters it does not name keep
/// theirs. All of them together must stay within the store's limit.
std::string storeLimitFault(const std::map<char, int64_t>& incoming);

/// The saved value form read back: the tag (its leading ASCII characters, at most two), "|", the real part,
/// "|", the imaginary part. Missing or unreadable numbers read as 0; the numbers are always finite.
Calculator::RegStruct readValue(std::string_view form);

} // namespace JsonForm
