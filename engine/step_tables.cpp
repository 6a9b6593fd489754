#include "engine/step_tables.h"

#include "ground/state.h"
#include "ground/text_util.h"

namespace Calculator::StepTables {

namespace {

// A line keeps only its first three fields' places; a fourth field is counted, not kept.
struct Fields {
    std::string_view f[3];
    size_t count = 0;
};

Fields split(std::string_view text) {
    Fields out;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        if (out.count == 3) {
            out.count = 4;
            break;
        }
        out.f[out.count++] =
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

std::string join(std::string_view a, std::string_view b) {
    std::string s(a);
    s += '|';
    s += b;
    return s;
}

std::string join(std::string_view a, std::string_view b, std::string_view c) {
    return join(join(a, b), c);
}

// A key field as the listing reads it: its numeric value, written back as plain digits.
std::string numberText(std::string_view field) {
    return Util::intText(Util::codeValue(field));
}

// The register a plain argument names ("7" is R7, ".3" is R13), as every register step reads it; -1 for any
// other text, which the handlers read themselves.
int8_t plainRegister(std::string_view arg) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    constexpr int8_t kDotRegisters = 10;
    if (arg.size() == 1 && digit(arg[0])) return static_cast<int8_t>(arg[0] - '0');
    if (arg.size() == 2 && arg[0] == '.' && digit(arg[1]))
        return static_cast<int8_t>(kDotRegisters + arg[1] - '0');
    return -1;
}

Index& installed() {
    static Index index;
    return index;
}

} // namespace

Index::Index(std::span<const StepDef> rows) : rows_(rows) {
    for (const StepDef& r : rows_)
        byCode_.emplace(r.code, &r);
}

const StepDef* Index::find(std::string_view code) const {
    const auto it = byCode_.find(code);
    return it == byCode_.end() ? nullptr : it->second;
}

Decoded Index::decode(std::string_view text) const {
    Decoded d;
    if (text.empty()) return d;
    const Fields fs = split(text);
    const StepDef* row = nullptr;
    switch (fs.count) {
    case 1: row = find(numberText(fs.f[0])); break;
    case 2:
        row = find(join(fs.f[0], fs.f[1]));
        if (!row) row = find(join(fs.f[0], kAnyArgument));
        break;
    case 3: row = find(join(fs.f[0], fs.f[1], kAnyArgument)); break;
    default: d.kind = Decoded::Kind::Refused; return d;
    }
    if (fs.count > 1) {
        // The argument is a view into the text; the line keeps its place and length.
        const std::string_view arg = fs.f[fs.count - 1];
        d.hasArg = true;
        d.argPos = static_cast<uint32_t>(arg.data() - text.data());
        d.argLen = static_cast<uint32_t>(arg.size());
        d.reg = plainRegister(arg);
    }
    if (row && row->run) {
        d.kind = Decoded::Kind::Run;
        d.run = row->run;
        d.advance = !row->jumps;
        d.argForTapeOnly =
            d.hasArg && (row->argUse == ArgUse::OnlyForTape || row->argUse == ArgUse::OnDemand ||
                         (row->argUse == ArgUse::UnlessRegister && d.reg >= 0));
        if (row->argUse != ArgUse::UnlessRegister || d.reg >= 0) d.fast = row->fast;
    } else {
        d.kind = Decoded::Kind::Bad;
    }
    return d;
}

const StepDef* Index::listingRow(std::string_view text, std::string_view& last) const {
    const Fields fs = split(text);
    switch (fs.count) {
    case 1: last = fs.f[0]; return find(numberText(fs.f[0]));
    case 2: {
        last = fs.f[1];
        const StepDef* row = find(join(fs.f[0], numberText(fs.f[1])));
        return row ? row : find(join(fs.f[0], kAnyArgument));
    }
    default: {
        // Only the first three fields count.
        last = fs.f[2];
        const StepDef* row = find(join(fs.f[0], numberText(fs.f[1]), kAnyArgument));
        return row ? row : find(join(fs.f[0], kAnyArgument, kAnyArgument));
    }
    }
}

void Install(std::span<const StepDef> rows) {
    installed() = Index(rows);
    for (const ProgramLine& line : PrgLst)
        line.forget();
}

const Index& Installed() {
    return installed();
}

namespace {

// The rows of one shape: `head` and then the key field, with a tail ("" or "|#") after it.
Table view(std::string_view head, std::string_view tail) {
    Table t;
    for (const StepDef& r : Installed().rows()) {
        if (!r.run || r.code.size() <= head.size() + tail.size() || !r.code.starts_with(head) ||
            !r.code.ends_with(tail))
            continue;
        const std::string_view key = r.code.substr(head.size(), r.code.size() - head.size() - tail.size());
        if (!key.empty() && key.find('|') == std::string_view::npos) t.emplace(key, r.run);
    }
    return t;
}

} // namespace

Table oneField() {
    // The digits are number entry, not keys of their own.
    constexpr std::string_view kDigits = "0123456789";
    Table t = view("", "");
    for (size_t d = 0; d < kDigits.size(); ++d)
        t.erase(kDigits.substr(d, 1));
    return t;
}
Table f2() {
    return view("42|", "");
}
Table g2() {
    return view("43|", "");
}
Table sto2() {
    return view("44|", "");
}
Table rcl2() {
    return view("45|", "");
}
Table f3() {
    return view("42|", "|#");
}
Table g3() {
    return view("43|", "|#");
}
Table sto3() {
    return view("44|", "|#");
}
Table rcl3() {
    return view("45|", "|#");
}
Table user3() {
    return view("U|", "|#");
}

} // namespace Calculator::StepTables
