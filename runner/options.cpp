/*
 * Turns the argument list into an Options record in one pass from left to right. Parse sorts each
 * argument into operand, bare switch or valued option, and small helpers check counts, seconds and
 * --print words. The first bad argument ends the pass with its message; o then still holds what
 * was read before it, so it is to be used only when Parse returns nothing. File names, key names
 * and the format text are stored unchecked, for the code that uses them later.
 */
#include "runner/options.h"

#include <charconv>
#include <cmath>

namespace RunnerOptions {

namespace {

// Each line carries its own line end because OutRaw adds none. The default step count and the exit
// statuses are typed in by hand: they have to change together with kDefaultMaxSteps and the Exit
// values in main.cpp.
constexpr std::string_view kHelp =
    "Usage: orvane-t3k-run [OPTION]... [LISTING]...\n"
    "Runs the Orvane-T3K calculator without its window: starts from the factory state, loads the memory\n"
    "files and then the program listings, types the keys and prints the display after the last key.\n"
    "\n"
    "  --listing FILE       load a program listing: the text Export Program writes, the program\n"
    "                       display's lines (\"010U 44 11\"), or typed lines of codes or key names;\n"
    "                       \"-\" reads standard input, and a pipe (\"--listing <(...)\") is read as a\n"
    "                       file. Several listings follow one another in program memory; an operand\n"
    "                       LISTING is one too\n"
    "  --memory FILE.t3k    load a memory file, as File > Open reads it (before the listings)\n"
    "  --keys \"KEYS\"        the keys to type, names separated by blanks: \"12 ENTER -3 * f A\"; a number\n"
    "                       types its digits, \".\", EEX and CHS (\"1.5E-3\"), \"STO .0\" a dotted "
    "register;\n"
    "                       the names are those a listing takes (ENTER, CHS, f, g, STO, RCL, GTO, GSB,\n"
    "                       R/S, SST, A..E, LBL, x^2, sqrt, 1/x, x<=y, F?, P/R ...)\n"
    "  --format \"FIX 4\"     the display format: FIX, SCI, ENG or ALL and a digit 0 to 9\n"
    "  --print WHAT         print, instead of the display line, one value a line as NAME VALUE, each\n"
    "                       number in the shortest text that reads back to the same double: WHAT is\n"
    "                       display (the display line), x, stack (X Y Z T LASTX), regs (the registers\n"
    "                       that are not zero, and I), flags (F0 to F9, 0 or 1; F9 is overflow) or\n"
    "                       \"matrix A\" (its letter and size, then A1,1 ... row by row); repeatable.\n"
    "                       A complex value is printed as \"re im\", a matrix descriptor as \"A 2 3\"\n"
    "  --write-listing FILE write program memory after the keys as Export Program writes it; \"-\" writes\n"
    "                       it to standard output (the display line is then printed only when --print\n"
    "                       asks for it)\n"
    "  --check              read the listings and report, with its line, every GTO, GSB, SOLVE and\n"
    "                       integral whose label no line holds; nothing is run\n"
    "  --trace              print every key and its display, as the paper tape would\n"
    "  --max-steps N        stop a running program after N steps (default 10000000)\n"
    "  --timeout SECONDS    stop a running program after SECONDS seconds of wall-clock time\n"
    "  --version            print the version\n"
    "  -h, --help           show this help\n"
    "  --                   end of the options: the arguments after it are listings\n"
    "\n"
    "Each option takes its value as the next argument or after \"=\" (--keys=\"2 ENTER 3 +\"). A program\n"
    "a key starts runs to its end at fast speed. What is printed goes to standard output, each message to\n"
    "standard error; a message about a running program names the program line it stopped at.\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the calculator showed an error\n"
    "  2  a bad argument, a file that could not be read or written, a label --check did not find, or\n"
    "     standard output could not be written\n"
    "  3  a program was still running at --max-steps or --timeout\n"
    "\n"
    "The manual page orvane-t3k-run(1) says more.\n";

// The whole text must be the number: "12x" stops at the x, so end falls short and it is refused.
// An empty text and one too large for 64 bits fail through ec, while "0" and "-5" parse and fail
// the last test.
bool parseCount(std::string_view v, int64_t& out) {
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc{} && end == v.data() + v.size() && out > 0;
}

// The fixed format knows no exponent, so "1e3" stops at the e and is refused. from_chars also
// reads "inf" and "nan", which is why isfinite is asked. The empty test has to come first, since
// front() needs a character.
bool parseSeconds(std::string_view v, double& out) {
    if (v.empty() || v.front() == '+' || v.front() == '-') return false;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::fixed);
    return ec == std::errc{} && end == v.data() + v.size() && std::isfinite(out) && out > 0;
}

// Matches whole words only. A matrix needs exactly one character after "matrix " or "matrix="; a
// lower-case letter is stored as its capital ('c' - 'a' + 'A' is 'C'), so later code meets A to E
// alone.
std::optional<PrintItem> printItem(std::string_view v) {
    if (v == "display") return PrintItem{Print::Display};
    if (v == "x" || v == "X") return PrintItem{Print::X};
    if (v == "stack") return PrintItem{Print::Stack};
    if (v == "regs") return PrintItem{Print::Regs};
    if (v == "flags") return PrintItem{Print::Flags};
    for (std::string_view head : {"matrix ", "matrix="})
        if (v.size() == head.size() + 1 && v.starts_with(head)) {
            const char l = v.back();
            if (l >= 'A' && l <= 'E') return PrintItem{Print::Matrix, l};
            if (l >= 'a' && l <= 'e') return PrintItem{Print::Matrix, static_cast<char>(l - 'a' + 'A')};
        }
    return std::nullopt;
}

// Lets Parse look at the argument after "--print matrix" before it decides to take it.
bool isMatrixLetter(std::string_view v) {
    return v.size() == 1 && ((v[0] >= 'A' && v[0] <= 'E') || (v[0] >= 'a' && v[0] <= 'e'));
}

// The options that take a value. A name added here also needs its branch at the end of Parse, or
// its value is consumed and dropped without a message.
constexpr std::string_view kValued[] = {"--listing", "--memory",    "--keys",          "--format",
                                        "--print",   "--max-steps", "--write-listing", "--timeout"};

} // namespace

// The view points at a constant, so it stays valid for the whole run.
std::string_view HelpText() {
    return kHelp;
}

std::optional<std::string> Parse(std::span<const std::string_view> args, Options& o) {
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // A lone "-" is an operand (standard input), not an option. After "--" even "--check" is
        // taken as a listing's name.
        if (operandsOnly || a == "-" || !a.starts_with("-")) {
            o.listings.emplace_back(a);
            continue;
        }
        if (a == "--") {
            operandsOnly = true;
            continue;
        }
        std::string_view name = a;
        std::optional<std::string_view> value;
        // Only the first "=" splits, so "--keys=a=b" gives the value "a=b". "--keys=" gives an
        // empty value that still counts as given, so the next argument is left alone. A short
        // option is not split: "-h=1" stays whole and ends as unknown.
        if (const size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        bool valued = false;
        for (std::string_view v : kValued)
            valued = valued || v == name;
        if (!valued) {
            if (value) return std::string(name) + " takes no value";
            if (a == "--help" || a == "-h")
                o.help = true;
            else if (a == "--version")
                o.version = true;
            else if (a == "--trace")
                o.trace = true;
            else if (a == "--check")
                o.check = true;
            else
                return "unknown argument '" + std::string(a) + "' (see --help)";
            continue;
        }
        if (!value) {
            // The next argument is taken whatever it begins with: "--keys -3" types -3, and
            // "--keys --trace" would take "--trace" as the keys. Advancing i here keeps the loop
            // from reading the value again as an argument.
            if (i + 1 >= args.size()) return std::string(name) + " needs a value";
            value = args[++i];
        }
        const std::string v(*value);
        if (name == "--listing") {
            o.listings.push_back(v);
        } else if (name == "--memory") {
            o.memories.push_back(v);
        } else if (name == "--keys") {
            // The blank keeps the last name of one --keys apart from the first of the next: "12"
            // and "ENTER" become "12 ENTER", not "12ENTER".
            o.keys += (o.keys.empty() ? "" : " ") + v;
        } else if (name == "--format") {
            // Unlike listings, memories, keys and prints, which add up, a repeated --format,
            // --write-listing, --max-steps or --timeout replaces the earlier one.
            o.format = v;
        } else if (name == "--write-listing") {
            o.writeListing = v;
        } else if (name == "--max-steps") {
            if (!parseCount(v, o.maxSteps)) return "--max-steps takes a whole number above 0";
        } else if (name == "--timeout") {
            double s = 0;
            if (!parseSeconds(v, s)) return "--timeout takes a number of seconds above 0, such as 2.5";
            o.timeoutSeconds = s;
        } else if (name == "--print") {
            // "--print matrix A" as two arguments, too.
            std::string what = v;
            // The next argument is taken only when it is a single letter A to E in either case, so
            // a listing with such a name right after "--print matrix" is read as the letter.
            // Otherwise the bare word "matrix" goes on to printItem, which refuses it.
            if (what == "matrix" && i + 1 < args.size() && isMatrixLetter(args[i + 1]))
                what += " " + std::string(args[++i]);
            const std::optional<PrintItem> item = printItem(what);
            if (!item) return "--print takes display, x, stack, regs, flags or \"matrix A\" to \"matrix E\"";
            o.prints.push_back(*item);
        }
    }
    return std::nullopt;
}

} // namespace RunnerOptions
