#include "persist/format/json_form.h"

#include "ground/ports.h"
#include "ground/text_util.h"
#include "numeric/matrix_store.h"
#include "numeric/matrix_text.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace JsonForm {

namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr size_t kTagLength = 2;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void trimBlanks(std::string_view& text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
}

using MemberFn = std::function<void(std::string&&, Json&&)>;

// About a millisecond of reading between two looks.
constexpr unsigned kTokensBetweenChecks = 1u << 16;
// The same within one long token (a matrix text of many megabytes is a single string).
constexpr size_t kCharsBetweenChecks = size_t(1) << 20;

/// The text's characters for the parser, with a look at the stop check every so many of them: once it
/// holds, the text ends there, and the parser's complaint about the cut is taken for the stop.
class CheckedChars {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    struct Watch {
        size_t untilCheck = kCharsBetweenChecks;
        bool stopped = false;
    };

    CheckedChars(const char* at, Watch* watch) : at_(at), watch_(watch) {}
    reference operator*() const { return *at_; }
    CheckedChars& operator++() {
        ++at_;
        if (--watch_->untilCheck == 0) {
            watch_->untilCheck = kCharsBetweenChecks;
            watch_->stopped = watch_->stopped || quitWaiting();
        }
        return *this;
    }
    CheckedChars operator++(int) {
        CheckedChars before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CheckedChars& o) const { return at_ == o.at_ || watch_->stopped; }
    bool operator!=(const CheckedChars& o) const { return !(*this == o); }

  private:
    const char* at_;
    Watch* watch_;
};

/// An object being built whose members are found by name at a constant cost: a name met again replaces the
/// value in its first place, as the parser's own objects do.
class IndexedObject {
  public:
    void put(std::string&& name, Json&& value) {
        auto& members = static_cast<Json::object_t::Container&>(*object_.get_ptr<Json::object_t*>());
        const auto [at, fresh] = index_.try_emplace(name, members.size());
        if (fresh)
            members.emplace_back(std::move(name), std::move(value));
        else
            (members.begin() + static_cast<std::ptrdiff_t>(at->second))->second = std::move(value);
    }
    Json take() { return std::move(object_); }

  private:
    Json object_ = Json::object();
    std::unordered_map<std::string, size_t> index_;
};

/// The parser's events turned into the members a shape keeps. Objects and arrays that are skipped or read
/// as empty ones are walked through without keeping anything, and the nesting is checked all the way.
class ShapedReader {
  public:
    ShapedReader(const Shape& shape, const MemberFn& onMember, ReadReport& report)
        : shape_(shape), onMember_(onMember), report_(report) {}

    bool null() { return value(Json(nullptr)); }
    // Every event passes here first: a quit asked for during a long reading is served within a moment.
    bool go() {
        if (++tokens_ % kTokensBetweenChecks != 0 || !quitWaiting()) return true;
        report_.stopped = true;
        return fail("the reading was stopped by a quit");
    }
    bool boolean(bool b) { return value(Json(b)); }
    bool number_integer(Json::number_integer_t n) { return value(Json(n)); }
    bool number_unsigned(Json::number_unsigned_t n) { return value(Json(n)); }
    bool number_float(Json::number_float_t x, const std::string&) { return value(Json(x)); }
    bool string(std::string& s) { return value(Json(std::move(s))); }
    bool binary(Json::binary_t&) { return value(Json()); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool key(std::string& k) {
        frames_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return fail("the text is not valid JSON");
    }

    bool sound() const { return ok_ && ended_; }

  private:
    enum class Mode {
        Top,   // the top object: its members go to onMember
        Build, // a top-level member's object, built with the members kept
        Skip,  // walked through, nothing kept
        Empty, // kept as an empty object or array of its kind: its content is walked through
    };
    struct Frame {
        Mode mode;
        bool object;
        std::string name;                     // the member this container is the value of
        std::string key;                      // the member being read, in an object
        std::unique_ptr<IndexedObject> built; // only while building: a frame walked through costs nothing
    };

    bool fail(std::string reason) {
        if (ok_) report_.reason = std::move(reason);
        ok_ = false;
        return false;
    }

    /// What the member being read in the innermost frame is to become.
    Take decide() {
        Frame& f = frames_.back();
        if (f.mode == Mode::Skip || f.mode == Mode::Empty) return Take::Pass;
        const std::string_view parent = f.mode == Mode::Top ? std::string_view() : std::string_view(f.name);
        const Take t = shape_.take(parent, f.key);
        if (t == Take::Ignore) report_.ignore(parent.empty() ? f.key : f.name + "/" + f.key);
        return t;
    }

    void deliver(Frame& f, std::string&& name, Json&& v) {
        if (f.mode == Mode::Top)
            onMember_(std::move(name), std::move(v));
        else
            f.built->put(std::move(name), std::move(v));
    }

    bool value(Json&& v) {
        if (!go()) return false;
        if (frames_.empty() || ended_) return fail("the text is not a JSON object");
        if (decide() == Take::Keep) deliver(frames_.back(), std::move(frames_.back().key), std::move(v));
        return true;
    }

    bool open(bool object) {
        if (!go()) return false;
        if (ended_) return fail("the text is not a JSON object");
        if (frames_.empty()) {
            if (!object) return fail("the text is not a JSON object");
            frames_.push_back({Mode::Top, true, {}, {}, nullptr});
            return true;
        }
        if (static_cast<int>(frames_.size()) + 1 > shape_.maxDepth)
            return fail("it nests deeper than the file's format has (" + std::to_string(shape_.maxDepth) +
                        " levels)");
        Frame& f = frames_.back();
        const Take t = decide();
        Mode mode = Mode::Skip;
        if (t == Take::Keep)
            mode = object && shape_.innerObjects && f.mode == Mode::Top ? Mode::Build : Mode::Empty;
        std::string name = t == Take::Keep ? std::move(f.key) : std::string();
        frames_.push_back({mode,
                           object,
                           std::move(name),
                           {},
                           mode == Mode::Build ? std::make_unique<IndexedObject>() : nullptr});
        return true;
    }

    bool close() {
        Frame done = std::move(frames_.back());
        frames_.pop_back();
        if (done.mode == Mode::Top) {
            ended_ = true;
        } else if (done.mode == Mode::Build) {
            deliver(frames_.back(), std::move(done.name), done.built->take());
        } else if (done.mode == Mode::Empty) {
            deliver(frames_.back(), std::move(done.name), done.object ? Json::object() : Json::array());
        }
        return true;
    }

    const Shape& shape_;
    const MemberFn& onMember_;
    ReadReport& report_;
    std::vector<Frame> frames_;
    bool ok_ = true;
    bool ended_ = false;
    unsigned tokens_ = 0;
};

} // namespace

void ReadReport::ignore(std::string_view name) {
    ++ignored;
    if (ignoredNames.size() < kNamedIgnored) ignoredNames.emplace_back(name);
}

std::string ReadReport::ignoredList() const {
    return nameList(ignoredNames, ignored);
}

std::string nameList(const std::vector<std::string>& names, int count) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "'" : ", '") + n + "'";
    const int more = count - static_cast<int>(names.size());
    if (more > 0) out += " and " + std::to_string(more) + " more";
    return out;
}

bool quitWaiting() {
    return Ports::host().quitWaiting();
}

void readMembers(std::string_view text, const Shape& shape, bool emptyIsObject, const MemberFn& onMember,
                 ReadReport& report) {
    trimBlanks(text);
    report.parsed = false;
    report.stopped = false;
    report.reason.clear();
    if (text.empty()) {
        report.parsed = emptyIsObject;
        if (!emptyIsObject) report.reason = "the file is empty";
        return;
    }
    ShapedReader reader(shape, onMember, report);
    CheckedChars::Watch watch;
    const bool parsed = Json::sax_parse(CheckedChars(text.data(), &watch),
                                        CheckedChars(text.data() + text.size(), &watch), &reader);
    report.parsed = parsed && reader.sound() && !watch.stopped;
    if (watch.stopped) {
        report.stopped = true;
        report.reason = "the reading was stopped by a quit";
    }
    if (!report.parsed && report.reason.empty()) report.reason = "the text is not valid JSON";
}

std::optional<Json> parseShaped(std::string_view text, const Shape& shape, bool emptyIsObject,
                                ReadReport& report) {
    IndexedObject object;
    readMembers(
        text, shape, emptyIsObject,
        [&](std::string&& name, Json&& v) { object.put(std::move(name), std::move(v)); }, report);
    if (!report.parsed) return std::nullopt;
    return object.take();
}

Json number(double x) {
    if (!std::isfinite(x)) return Json(0);
    if (x == std::trunc(x) && std::fabs(x) < kTwoTo63) return Json(static_cast<int64_t>(x));
    return Json(x);
}

std::string dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void appendMatrixMember(std::string& objectText, std::string_view name, const Calculator::Mtx& m) {
    // The text form holds digits, signs, ".", "E", "|", "@" and its two separators, which the writer
    // escapes as \r and \t: nothing else in it needs an escape.
    objectText.pop_back(); // the closing brace
    if (objectText.size() > 1) objectText += ',';
    objectText += dump(Json(name));
    objectText += ":\"";
    Matrix_Fns::AppendMtxText(objectText, m, "\\r", "\\t");
    objectText += "\"}";
}

std::optional<Json> parseObject(std::string_view text, bool emptyIsObject, ParseError* error) {
    trimBlanks(text);
    auto fail = [&](std::string reason) -> std::optional<Json> {
        if (error) error->reason = std::move(reason);
        return std::nullopt;
    };
    if (text.empty()) {
        if (emptyIsObject) return Json::object();
        return fail("the file is empty");
    }
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return fail("the text is not valid JSON");
    if (!j.is_object()) return fail("the text is not a JSON object");
    return j;
}

const std::string* text(const Json& j) {
    return j.is_string() ? j.get_ptr<const std::string*>() : nullptr;
}

std::optional<bool> boolean(const Json& j) {
    if (!j.is_boolean()) return std::nullopt;
    return j.get<bool>();
}

std::optional<int64_t> wholeNumber(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<int64_t>();
    if (j.is_number_float()) return Util::truncSat(j.get<double>());
    return std::nullopt;
}

std::optional<double> realNumber(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double x = j.get<double>();
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

std::string storeLimitFault(const std::map<char, int64_t>& incoming) {
    // What the store holds now, less the matrices the incoming ones replace.
    int64_t total = Matrix_Fns::storeElements();
    for (const auto& [letter, n] : incoming) {
        total += n;
        if (const auto it = Calculator::Matrix.find(letter); it != Calculator::Matrix.end())
            total -= static_cast<int64_t>(it->second.v.size());
    }
    if (total <= Matrix_Fns::kMaxStoreElements) return "";
    return "its matrices would make " + Util::intText(total) + " elements in all, more than the " +
           Util::intText(Matrix_Fns::kMaxStoreElements) + " that the calculator keeps";
}

Calculator::RegStruct readValue(std::string_view form) {
    const auto fields = Util::split(form, '|');
    Calculator::RegStruct v;
    const std::string_view tag = fields[0];
    size_t n = 0;
    while (n < tag.size() && n < kTagLength && tag[n] >= kFirstPrintable && tag[n] <= kLastPrintable)
        ++n;
    v.Ty = std::string(tag.substr(0, n));
    if (fields.size() > 1) v.re = Util::val(fields[1]);
    if (fields.size() > 2) v.im = Util::val(fields[2]);
    return v;
}

} // namespace JsonForm
