/*
 * Turns a list of words into a CommandLine by way of one option table. The parser builds
 * getopt_long's array from that table, turns getopt's special return codes into messages, and
 * hands each recognised option to apply, which checks the value and stores it. Options are stored
 * as they are read, so a failure leaves the earlier ones set in the output. getopt keeps its
 * position in global variables, so two parses must not overlap.
 */
#include "app/CommandLine.hpp"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ostream>

namespace dw {

namespace {

// The codes start at 256, above any single character getopt_long can return, so Script (257) is
// never mistaken for ':', '?' or the code 1 of a plain word. Help is 'h' so that -h and --help
// reach the same case.
enum Code {
    Headless = 256,
    Script,
    DataDir,
    Seed,
    Platform,
    Timeout,
    Verbose,
    Scene,
    Level,
    QuitAfter,
    Screenshot,
    PrintFirstPresent,
    Assets,
    StoreUrl,
    ProbeUrl,
    SupportAddress,
    Dev,
    Version,
    Help = 'h',
};

// One row of the table. value does two jobs: it is the placeholder shown in the help, and its
// presence makes getopt_long require an argument.
struct OptionInfo {
    const char* name;
    const char* value;  // nullptr: takes none
    Code code;
    const char* help;
};

// The one table of options: getopt_long reads it, --help prints it.
const OptionInfo optionTable[] = {
    {"headless", nullptr, Headless, "run a scenario without a window (needs --script)"},
    {"script", "FILE", Script, "the scenario to run headless"},
    {"seed", "N", Seed, "headless: the seed of the game's random numbers (default 1)"},
    {"timeout", "SECONDS", Timeout, "headless: stop a scenario after this much game time (default 600)"},
    {"scene", "N", Scene, "window: start at scene N (0 splash, 1 home, 2 level list, 3 gameplay)"},
    {"level", "N", Level, "window: start level N (0-based); opens the gameplay scene unless --scene says otherwise"},
    {"quit-after", "SECONDS", QuitAfter, "window: end the game after this many seconds"},
    {"screenshot", "FILE", Screenshot, "window: write the last frame to this PNG file when the game ends"},
    {"print-first-present", nullptr, PrintFirstPresent, "window: print the time to the first frame on screen"},
    {"data-dir", "DIR", DataDir, "where the settings store (and, given, the log) lives"},
    {"assets", "DIR", Assets, "an asset folder searched before the installed one"},
    {"platform", "desktop|android", Platform, "android runs the ad bridge against the embedded Java test SDK"},
    {"store-url", "URL", StoreUrl, "the store page the rating buttons open"},
    {"probe-url", "URL", ProbeUrl, "the address of the connectivity probe"},
    {"support-address", "ADDRESS", SupportAddress, "the e-mail address of the support button"},
    {"dev", nullptr, Dev, "developer mode: holding Delete on the home screen erases the store"},
    {"verbose", nullptr, Verbose, "the game's log on standard error too"},
    {"version", nullptr, Version, "print the version and exit"},
    {"help", nullptr, Help, "print this help and exit"},
};

// Finds the row for a code, to name the option in a message. The result is null when no row has
// the code, so a caller that has not checked its code must test for that.
const OptionInfo* infoFor(int code) {
    for (const OptionInfo& o : optionTable)
        if (o.code == code) return &o;
    return nullptr;
}

// long long: a long is 32 bits in the browser build, too narrow for an unsigned seed.
bool readInt(const char* text, long long low, long long high, long long& out) {
    // strtoll reports overflow only through errno, so errno is cleared first. end == text catches
    // an empty or non-numeric word and *end catches leftovers, so "12x" is refused. out changes
    // only on success.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno || end == text || *end || value < low || value > high) return false;
    out = value;
    return true;
}

bool readSeconds(const char* text, double low, double high, double& out) {
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The range test is negated as a whole so that NaN, which strtod accepts and which fails both
    // comparisons, is refused as well.
    if (errno || end == text || *end || !(value >= low && value <= high)) return false;
    out = value;
    return true;
}

// Applies one option and its value; false with a message when the value is malformed.
bool apply(int code, const char* value, CommandLine& o, std::string& error) {
    long long number = 0;
    // Writes the message and returns false, so a case can return its result directly: --scene 7
    // gives "--scene wants a scene number from 0 to 3, not '7'". Only options that take a value
    // may use it, since value is null for the others.
    auto bad = [&](const char* wants) {
        error = std::string("--") + infoFor(code)->name + " wants " + wants + ", not '" + value + "'";
        return false;
    };
    switch (code) {
        case Headless:
            o.headless = true;
            break;
        case Script:
            o.scriptPath = value;
            break;
        case DataDir:
            o.dataDir = value;
            break;
        case Seed:
            // The upper bound makes the cast below lossless: with a 32-bit unsigned, 4294967295
            // passes and 4294967296 is refused.
            if (!readInt(value, 0, UINT_MAX, number)) return bad("a whole number from 0");
            o.seed = static_cast<unsigned>(number);
            break;
        case Platform:
            if (std::string(value) != "desktop" && std::string(value) != "android") return bad("desktop or android");
            o.android = std::string(value) == "android";
            break;
        // readSeconds accepts its own bounds, so the tiny lower bound is what keeps zero out.
        case Timeout:
            // A year of game time is more than any scenario needs, and keeps frame counts exact.
            if (!readSeconds(value, 1e-9, 365.0 * 24 * 3600, o.timeoutSeconds))
                return bad("a number of seconds above 0");
            break;
        case Verbose:
            o.verbose = true;
            break;
        case Scene:
            if (!readInt(value, 0, 3, number)) return bad("a scene number from 0 to 3");
            o.scene = static_cast<int>(number);
            break;
        case Level:
            // Stopping one short of INT_MAX means that adding one to the stored level cannot
            // overflow.
            if (!readInt(value, 0, INT_MAX - 1, number)) return bad("a level number from 0");
            o.level = static_cast<int>(number);
            break;
        case QuitAfter:
            if (!readSeconds(value, 0, 1e9, o.quitAfter)) return bad("a number of seconds from 0");
            break;
        case Screenshot:
            o.screenshot = value;
            break;
        case PrintFirstPresent:
            o.printFirstPresent = true;
            break;
        case Assets:
            // Each folder goes to the front: --assets a --assets b leaves b, a.
            o.assetFolders.insert(o.assetFolders.begin(), value);
            break;
        case StoreUrl:
            o.storeUrl = value;
            break;
        case ProbeUrl:
            o.probeUrl = value;
            break;
        case SupportAddress:
            o.supportAddress = value;
            break;
        case Dev:
            o.developerMode = true;
            break;
        case Version:
            o.version = true;
            break;
        case Help:
            o.help = true;
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

// args holds the words after the program name. Fields whose options are not given keep what out
// already held, so pass a fresh CommandLine to get the defaults. A repeated option replaces its
// earlier value, except --assets, which accumulates.
bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    std::vector<option> longOptions;
    // With a null flag field, getopt_long returns the row's code itself. The zeroed entry added
    // after the loop marks the end of the array.
    for (const OptionInfo& o : optionTable)
        longOptions.push_back({o.name, o.value ? required_argument : no_argument, nullptr, o.code});
    longOptions.push_back({nullptr, 0, nullptr, 0});

    std::vector<std::string> words;
    // getopt takes the first word for the program name and starts reading at the second.
    words.push_back("dapplewick");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings in words, so words must be complete by now: growing it
    // later could move the strings and leave argv dangling.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // "-": a word that is no option comes back as code 1, so it can be refused; ":": a missing
    // value comes back as ':'. Messages are ours (opterr 0); optind 0 starts getopt afresh.
    opterr = 0;
    optind = 0;
    int index = 0;
    int code = 0;
    while ((code = getopt_long(int(argv.size()) - 1, argv.data(), "-:h", longOptions.data(), &index)) != -1) {
        if (code == 1) {
            error = std::string("unexpected argument '") + optarg + "'";
            return false;
        }
        if (code == ':') {
            // For a missing value optopt holds the option's code, so a final --seed gives "--seed
            // needs a value (N)".
            const OptionInfo* o = infoFor(optopt);
            error = o ? std::string("--") + o->name + " needs a value (" + o->value + ")"
                      : std::string("an option needs a value: ") + argv[optind - 1];
            return false;
        }
        if (code == '?') {
            error = optopt ? std::string("unknown option '-") + char(optopt) + "'"
                           : std::string("unknown option '") + argv[optind - 1] + "'";
            return false;
        }
        if (!apply(code, optarg, out, error)) return false;
    }
    return true;
}

void CommandLine::printHelp(std::ostream& out) {
    out << "usage: dapplewick [OPTION]...                       the game in a window\n"
           "       dapplewick --headless --script FILE [OPTION]... a scenario without a window\n"
           "\n"
           "options:\n";
    for (const OptionInfo& o : optionTable) {
        std::string left = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
        // The table knows only the long spelling; -h comes from the short option string in parse,
        // so this row is written by hand.
        if (o.code == Help) left = "  -h, --help";
        out << left;
        // Descriptions start at column 32: "  --platform desktop|android" is 28 characters long
        // and gets 4 spaces. A longer left part gets a single space instead.
        for (size_t i = left.size(); i < 32; ++i) out << ' ';
        out << (left.size() >= 32 ? " " : "") << o.help << "\n";
    }
    out << "\n"
           "keys in the window:\n"
           "  Escape                        back: closes the open panel, or the screen's back button\n"
           "  Return                        the screen's main button: play, start, next level, retry\n"
           "  Left, Right                   the level list's previous and next level\n"
           "  F11, Alt+Enter                the whole screen and back\n"
           "  mouse wheel                   zoom the pictures about the pointer\n";
}

}  // namespace dw
