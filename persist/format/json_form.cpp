#include "persist/format/json_form.h"

#include "ground/text_util.h"

#include <cmath>

namespace JsonForm {

namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr size_t kTagLength = 2;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

Json number(double x) {
    if (!std::isfinite(x)) return Json(0);
    if (x == std::trunc(x) && std::fabs(x) < kTwoTo63) return Json(static_cast<int64_t>(x));
    return Json(x);
}

std::string dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> parseObject(std::string_view text, bool emptyIsObject, ParseError* error) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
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

std::optional<Json> parseStored(std::string_view text, ReadReport& report) {
    ParseError error;
    auto obj = parseObject(text, true, &error);
    report.parsed = obj.has_value();
    report.reason = obj ? std::string() : error.reason;
    return obj;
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
    int64_t total = 0;
    for (const auto& [letter, n] : incoming)
        total += n;
    for (const auto& [letter, m] : Calculator::Matrix)
        if (!incoming.count(letter)) total += static_cast<int64_t>(m.v.size());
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
