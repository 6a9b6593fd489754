// orvane-t3k-run: runs the calculator without its window. It starts from the factory state, loads program
// listings and memory files, types keys by name and prints what the display then shows.

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"
#include "dispatch/key_table.h"
#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/program.h"
#include "engine/run_controller.h"
#include "engine/stack.h"
#include "functions/step_table.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "persist/format/key_names.h"
#include "persist/format/memory_file.h"
#include "persist/format/program_listing.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

constexpr int kOk = 0;
constexpr int kErrorBox = 1;
constexpr int kBadInput = 2;
constexpr int64_t kDefaultMaxSteps = 10'000'000;
// A file larger than this is no listing or memory file.
constexpr std::streamoff kLargestFile = 16 * 1024 * 1024;

constexpr const char* kHelp =
    "Usage: orvane-t3k-run [OPTION]...\n"
    "Runs the Orvane-T3K calculator without its window: starts from the factory state, loads the\n"
    "memory files and the program listings, types the keys and prints the display after the last key.\n"
    "\n"
    "  --listing FILE     load a program listing (the text Export Program writes, or typed lines of\n"
    "                     codes or key names); several listings follow one another in program memory\n"
    "  --memory FILE.t3k  load a memory file (before the listings)\n"
    "  --keys \"KEYS\"      the keys to type, key names separated by blanks: \"2 ENTER 3 f A\"\n"
    "                     (digits, ENTER, CHS, f, g, STO, RCL, GTO, GSB, R/S, SST, A..E, LBL, x^2, sqrt,\n"
    "                     1/x, x<=y, P/R ... the names a listing takes)\n"
    "  --format \"FIX 4\"   the display format: FIX, SCI, ENG or ALL and a digit 0 to 9\n"
    "  --trace            print every key and its display, as the paper tape would\n"
    "  --max-steps N      stop a running program after N steps (default 10000000)\n"
    "  --help             show this help\n"
    "\n"
    "A program a key starts runs to its end at fast speed. The display after the last key is printed as one\n"
    "line. An error message goes to standard error.\n"
    "Exit status: 0 done, 1 the calculator showed an error (or a program ran past --max-steps),\n"
    "2 a bad argument or a file that could not be read.\n";

// The host: errors to standard error, the tape to standard output while tracing, nothing else.
class RunnerHost : public Ports::Host {
  public:
    bool errorShown = false;
    bool trace = false;
    void errorBox(std::string_view title, std::string_view message) override {
        errorShown = true;
        std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(title.size()), title.data(),
                     static_cast<int>(message.size()), message.data());
    }
    void messageBox(std::string_view text) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    void printKey(std::string_view keys, std::string_view display) override {
        if (!trace) return;
        std::fprintf(stdout, "%.*s\t%s\n", static_cast<int>(keys.size()), keys.data(),
                     shown(display).c_str());
    }

    // What the face's display shows of a display string: its glyphs, the points and commas, and blank cells.
    static std::string shown(std::string_view d) {
        static constexpr std::string_view kGlyphs = "0123456789-ABCDEINPRUcor.,";
        std::string s;
        for (char c : d)
            s += kGlyphs.find(c) == std::string_view::npos ? ' ' : c;
        const size_t first = s.find_first_not_of(' ');
        if (first == std::string::npos) return "";
        return s.substr(first, s.find_last_not_of(' ') - first + 1);
    }
};

struct Options {
    std::vector<std::string> listings;
    std::vector<std::string> memories;
    std::string keys;
    std::optional<std::string> format;
    bool trace = false;
    int64_t maxSteps = kDefaultMaxSteps;
    bool help = false;
};

int fail(const std::string& why) {
    std::fprintf(stderr, "orvane-t3k-run: %s\n", why.c_str());
    return kBadInput;
}

// Parses the arguments; the reason when they are bad.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--listing" || a == "--memory" || a == "--keys" || a == "--format" ||
                   a == "--max-steps") {
            if (!value(v)) return std::string(a) + " needs a value";
            if (a == "--listing") o.listings.push_back(v);
            if (a == "--memory") o.memories.push_back(v);
            if (a == "--keys") o.keys += (o.keys.empty() ? "" : " ") + v;
            if (a == "--format") o.format = v;
            if (a == "--max-steps") {
                const bool digits =
                    !v.empty() && v.size() <= 12 && v.find_first_not_of("0123456789") == std::string::npos;
                if (!digits || Util::codeValue(v) < 1) return "--max-steps takes a whole number above 0";
                o.maxSteps = Util::codeValue(v);
            }
        } else {
            return "unknown argument '" + std::string(a) + "' (see --help)";
        }
    }
    return std::nullopt;
}

// A file's bytes, or the reason it could not be read.
std::optional<std::string> readFile(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot open '" + path + "'";
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kLargestFile) {
        why = "'" + path + "' is too large";
        return std::nullopt;
    }
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) {
        why = "cannot read '" + path + "'";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> setFormat(const std::string& text) {
    const std::vector<std::string> w = KeyNames::Split(text);
    const bool mode = w.size() == 2 && (w[0] == "FIX" || w[0] == "SCI" || w[0] == "ENG" || w[0] == "ALL");
    if (!mode || w[1].size() != 1 || !Util::isDigit(w[1][0]))
        return "--format takes FIX, SCI, ENG or ALL and a digit, such as \"FIX 4\"";
    Settings_Vars::fixMode = w[0];
    Settings_Vars::nDecs = w[1][0] - '0';
    return std::nullopt;
}

// The listings, one after another, as one program.
std::optional<std::string> loadListings(const std::vector<std::string>& paths) {
    ProgramListing::Program program{};
    int end = 0; // the last line used so far
    for (const std::string& path : paths) {
        std::string why;
        const std::optional<std::string> text = readFile(path, why);
        if (!text) return why;
        const ProgramListing::ReadResult r = ProgramListing::Read(*text);
        if (!r.ok) return path + ": " + r.error;
        if (!r.program[0].empty()) program[0] = r.program[0];
        if (end + r.lastLine > C::kLastPrgLine)
            return path + ": more than 999 steps with the listings before it";
        for (int i = 1; i <= r.lastLine; ++i)
            program[static_cast<size_t>(end + i)] = r.program[static_cast<size_t>(i)];
        end += r.lastLine;
    }
    ProgramListing::Replace(program);
    return std::nullopt;
}

int keyIndexOf(int code) {
    for (int i = 0; i < KeyDispatcher::kKeyCount; ++i)
        if (KeyDispatcher::keyCodeOf(i) == code) return i;
    return -1;
}

// The key name's key, or its reason.
struct Press {
    int shift = 0;
    int index = -1;
    std::string name;
};

std::optional<std::string> keyPresses(const std::string& keys, std::vector<Press>& out) {
    for (const std::string& name : KeyNames::Split(keys)) {
        Press p{0, -1, name};
        if (const KeyNames::KeyName* k = KeyNames::Find(name)) {
            p.shift = k->shift;
            p.index = keyIndexOf(k->key);
        }
        if (p.index < 0) return "--keys: no key named '" + name + "'";
        out.push_back(p);
    }
    return std::nullopt;
}

void press(int index) {
    KeyDispatcher::kbdDown(index);
    KeyDispatcher::kbdUp(index);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (const auto why = parse(argc, argv, o)) return fail(*why);
    if (o.help) {
        std::fputs(kHelp, stdout);
        return kOk;
    }
    C::InitCore();
    RunnerHost host;
    host.trace = o.trace;
    Ports::setHost(&host);
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Settings_Vars::bFast = true;

    for (const std::string& path : o.memories) {
        std::string why;
        const std::optional<std::string> text = readFile(path, why);
        if (!text) return fail(why);
        const MemoryFile::LoadResult r = MemoryFile::LoadText(*text);
        if (r.status == MemoryFile::LoadStatus::Malformed) return fail("'" + path + "': " + r.reason);
        if (r.status == MemoryFile::LoadStatus::Refused) return fail("'" + path + "' is no memory file");
    }
    if (!o.listings.empty())
        if (const auto why = loadListings(o.listings)) return fail(*why);
    if (o.format)
        if (const auto why = setFormat(*o.format)) return fail(*why);
    std::vector<Press> presses;
    if (const auto why = keyPresses(o.keys, presses)) return fail(*why);
    if (host.errorShown) return kErrorBox; // a memory file's program part was refused
    C::EndOfEditing();

    Settings_Vars::bTrace = o.trace;
    GV::bPrint = o.trace;
    for (size_t i = 0; i < presses.size(); ++i) {
        const Press& p = presses[i];
        // A name of a shifted meaning brings its shift along, unless the shift is already pending or the
        // name is an argument of a pending prefix ("STO RESULT"); in USER mode the letters need no f.
        const bool letter = p.shift == KeyNames::kF && KeyDispatcher::keyCodeOf(p.index) >= 11 &&
                            KeyDispatcher::keyCodeOf(p.index) <= 15;
        if (p.shift != 0) {
            const std::string shiftCode = Util::intText(p.shift);
            if ((C::LastFn == "42" || C::LastFn == "43") && C::LastFn != shiftCode)
                return fail("--keys: '" + p.name + "' is not on the " + (C::LastFn == "42" ? "f" : "g") +
                            " layer");
            if (!KeyDispatcher::sequencePending() && !(letter && C::bUser)) press(keyIndexOf(p.shift));
        }
        press(p.index);
        if (C::bPrgRun) {
            const int64_t steps = RunController::RunSteps(o.maxSteps);
            if (C::bPrgRun) {
                std::fprintf(stderr, "orvane-t3k-run: the program was still running after %s steps\n",
                             Util::intText(steps).c_str());
                std::fprintf(stdout, "%s\n", RunnerHost::shown(C::dspLine).c_str());
                return kErrorBox;
            }
            if (GV::bError) Global_Methods::ShowErrorMessage();
        }
    }
    std::fprintf(stdout, "%s\n", RunnerHost::shown(C::dspLine).c_str());
    return host.errorShown ? kErrorBox : kOk;
}
