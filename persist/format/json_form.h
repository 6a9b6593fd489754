#pragma once
// What the three stored formats share: compact JSON text, numbers that always read back, member kinds checked
// one by one, and the saved value form of one calculator value.

#include "ground/state.h"
#include "persist/format/file_limits.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace JsonForm {

using Json = nlohmann::ordered_json;

/// A JSON number for x in its shortest exact form: a whole number as an integer ("0", "3"), other values as
/// the shortest decimal that reads back to x ("0.3"). A non-finite x, which JSON cannot hold, gives 0.
Json number(double x);

/// The compact text of j (no blanks, members in insertion order). Never throws: text that is not valid UTF-8
/// is written with replacement characters.
std::string dump(const Json& j);

/// Appends one member to objectText, the compact text of an object as dump writes it: the member name
/// holding the text form of the matrix m, in the very bytes dump would give for it, written straight from
/// the numbers rather than through the writer's escaping, which would pass over the megabytes of a large
/// matrix once more.
void appendMatrixMember(std::string& objectText, std::string_view name, const Calculator::Mtx& m);

/// Why a text did not give a JSON object.
struct ParseError {
    std::string reason;
};

/// The object a text holds. Blanks around it are dropped; a text that is then empty gives the empty object
/// when emptyIsObject is set, and an error otherwise. Anything but one JSON object is an error.
std::optional<Json> parseObject(std::string_view text, bool emptyIsObject, ParseError* error = nullptr);

/// How many ignored members a warning names; the others are only counted.
constexpr size_t kNamedIgnored = 5;

/// The outcome of reading one stored file: whether its text was a JSON object (nothing is applied when it is
/// not), why not, and how many members were ignored because they were of the wrong kind or out of bounds,
/// the first few of them by name.
struct ReadReport {
    bool parsed = false;  // false too for a file refused whole because it passes a limit (reason says which)
    bool stopped = false; // a quit was asked for while the text was read: nothing is applied, nothing said
    std::string reason;
    int ignored = 0;
    std::vector<std::string> ignoredNames;

    /// Counts one ignored member, and keeps its name while fewer than kNamedIgnored are kept.
    void ignore(std::string_view name);
    /// The names kept, quoted and joined by ", ", with "and N more" when more were ignored.
    std::string ignoredList() const;
};

/// Names quoted and joined by ", ", with "and N more" for the count beyond them.
std::string nameList(const std::vector<std::string>& names, int count);

/// What a reader does with a member it meets.
enum class Take {
    Keep,   // the reader uses it
    Pass,   // the format has it, but the reader does not use it: skipped without a word
    Ignore, // no member of the format: skipped, counted and named in the report
};

/// The members a reader uses and how deep its text may nest. Reading costs a constant for every member
/// that is not kept, and never more memory than the members kept.
struct Shape {
    /// The levels of objects and arrays the text may have, the top object being level 1. Deeper text is
    /// refused whole.
    int maxDepth = 2;
    /// Whether a top-level member holding an object is read with its members (which `take` then decides
    /// on, with the top-level member's name as parent); otherwise any object or array that is a member's
    /// value is read as an empty one of its kind.
    bool innerObjects = false;
    /// What to do with a member: parent is empty for a member of the top object.
    std::function<Take(std::string_view parent, std::string_view name)> take;
};

/// Reads text, which must be one JSON object, in one pass and hands each kept top-level member to
/// onMember as soon as it is read whole. Blanks around the object are dropped; blank text is the empty
/// object when emptyIsObject is set. report.parsed and report.reason say whether the whole text was sound:
/// members handed over before a fault was found have been handed over all the same.
void readMembers(std::string_view text, const Shape& shape, bool emptyIsObject,
                 const std::function<void(std::string&& name, Json&& value)>& onMember, ReadReport& report);

/// Whether a quit waits (the host's quitWaiting). readMembers asks it every so many tokens and every
/// megabyte within a token, and a reading it stops reports `stopped` and is not sound; readers of long
/// values outside readMembers ask it as they go.
bool quitWaiting();

/// The object of the members shape keeps, read as readMembers does; a name met twice keeps its first place
/// and its last value. Nothing when the text is not sound (report says why).
std::optional<Json> parseShaped(std::string_view text, const Shape& shape, bool emptyIsObject,
                                ReadReport& report);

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
