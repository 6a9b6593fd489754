/*
 * Loads the runner's program listings and memory file, giving back nothing on success or a message
 * that names the input. A listing is read whole, then ListingFault turns away what is no listing
 * and parses the rest, and LoadListings joins the parsed programs end to end in the order of the
 * paths. LoadMemory hands its bytes to MemoryFile instead. Text taken from a file or a parser's
 * error passes through SafeText before it enters a message.
 */
#include "runner/loads.h"

#include "engine/program.h"
#include "ground/text_util.h"
#include "persist/format/file_limits.h"
#include "persist/format/memory_file.h"
#include "runner/input_file.h"
#include "runner/safe_text.h"

namespace RunnerLoads {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kMemorySuffix = ".t3k";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view s, std::string_view blanks) {
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool endsWithMemorySuffix(const std::string& path) {
    if (path.size() < kMemorySuffix.size()) return false;
    std::string tail = path.substr(path.size() - kMemorySuffix.size());
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == kMemorySuffix;
}

} // namespace

std::string SafeError(std::string_view text, const std::string& error) {
    // The reader's error is "line N: '<the line, trimmed>': <why>".
    constexpr std::string_view kHead = "line ";
    const size_t colon = error.find(": '");
    if (error.starts_with(kHead) && colon != std::string::npos) {
        const std::string_view number = std::string_view(error).substr(kHead.size(), colon - kHead.size());
        const int64_t n = Util::codeValue(number);
        std::string_view rest = text;
        for (int64_t i = 1; i < n && !rest.empty(); ++i) {
            const size_t end = rest.find('\n');
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        if (n == 1 && rest.starts_with(kBom)) rest.remove_prefix(kBom.size());
        std::string_view raw = rest.substr(0, rest.find('\n'));
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string_view line = trimmed(raw, " \t");
        const std::string quoted = error.substr(0, colon + 3);
        // The order matters: a match proves the error is long enough for the substr after it,
        // which would throw when started past the end. When either test fails, the whole error is
        // escaped below.
        if (error.compare(quoted.size(), line.size(), line) == 0 &&
            std::string_view(error).substr(quoted.size() + line.size()).starts_with("': "))
            return quoted + SafeText::Escape(line, SafeText::kQuotedChars) +
                   SafeText::Escape(std::string_view(error).substr(quoted.size() + line.size()),
                                    SafeText::kQuotedChars);
    }
    return SafeText::Escape(error, 2 * SafeText::kQuotedChars);
}

std::optional<std::string> ListingFault(const std::string& path, const std::string& bytes,
                                        ProgramListing::ReadResult& r) {
    const std::string name = RunnerInput::NameOf(path);
    if (RunnerInput::IsUtf16(bytes)) return name + " is UTF-16 text: save it as UTF-8";
    std::string_view text = bytes;
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    const std::string_view body = trimmed(text, kBlanks);
    // Tested before emptiness, so a blank file with the memory suffix is still reported as a
    // memory file.
    if (endsWithMemorySuffix(path) || body.starts_with('{'))
        return name + " is a memory file, not a listing: load it with --memory";
    // An empty file is no program: as the window's Import, the runner does not take it for one.
    if (body.empty()) return name + ": the text holds no program";
    // The reader gets the untrimmed bytes, and SafeError the same ones, so that its line numbers
    // count from the same start.
    r = ProgramListing::Read(bytes);
    if (!r.ok) return name + ": " + SafeError(bytes, r.error);
    return std::nullopt;
}

std::optional<std::string> LoadListings(const std::vector<std::string>& paths,
                                        ProgramListing::Program& program) {
    program = {};
    int end = 0; // the last line used so far
    for (const std::string& path : paths) {
        const RunnerInput::ReadResult file = RunnerInput::Read(path, FileLimits::kListingFileCap);
        if (!file.ok) return file.error;
        ProgramListing::ReadResult r;
        if (auto why = ListingFault(path, file.bytes, r)) return why;
        if (!r.program[0].empty()) program[0] = r.program[0];
        // Checked before copying, so the index end + i stays within the last program line. After
        // listings of 10 and 5 lines, the second fills 11 to 15 and end is 15; with 990 used, 9
        // more fit and 10 do not.
        if (end + r.lastLine > Calculator::kLastPrgLine)
            return RunnerInput::NameOf(path) + ": more than 999 steps with the listings before it";
        for (int i = 1; i <= r.lastLine; ++i)
            program[static_cast<size_t>(end + i)] = r.program[static_cast<size_t>(i)];
        end += r.lastLine;
    }
    return std::nullopt;
}

std::optional<std::string> LoadMemory(const std::string& path) {
    const RunnerInput::ReadResult file = RunnerInput::Read(path, FileLimits::kStateFileCap);
    if (!file.ok) return file.error;
    const std::string name = RunnerInput::NameOf(path);
    if (RunnerInput::IsUtf16(file.bytes)) return name + " is UTF-16 text: a memory file is UTF-8";
    const MemoryFile::LoadResult r = MemoryFile::LoadText(file.bytes);
    if (r.status == MemoryFile::LoadStatus::Malformed)
        return name + ": " + SafeText::Escape(r.reason, 2 * SafeText::kQuotedChars);
    if (r.status == MemoryFile::LoadStatus::Refused) return name + " is no memory file";
    return std::nullopt;
}

} // namespace RunnerLoads
