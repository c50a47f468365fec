/*
 * Turns the words of a command line into the fields of a CommandLine. One shared parser, built
 * from the option table, splits the words into pairs of code and value; apply then checks each
 * value and stores it, pair by pair. The first bad value ends the reading with a message, and the
 * fields stored before it stay as they are. Help, version and refusal lines come from the same
 * parser, so an option is described in one place.
 */
#include "app/CommandLine.hpp"

#include <climits>
#include <filesystem>
#include <ostream>

#include "engine/CommandOptions.hpp"
#include "game/shell/HomeManagerScript.hpp"

namespace dw {

namespace {

// The codes start above the range of a single byte. The switch in apply also takes the parser's
// own Version and Help codes, so no value here may equal either: duplicate case labels do not
// compile.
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
    Photo,
};

// The one table of options: the parser reads it, --help prints it. --help and --version
// are added by the parser, as for every tool.
const std::vector<OptionSpec> optionTable = {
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
    {"photo", "FILE", Photo, "make a level of this photo (JPEG, PNG or WebP) and play it; the level list opens"},
    {"verbose", nullptr, Verbose, "the game's log on standard error too"},
};

// Built on the first call and shared by every later one. The option table is itself filled at
// start-up, so a static initialiser in another file must not call this: it could find the table
// still empty.
const CommandOptions& parser() {
    static const CommandOptions options("dapplewick", {"[OPTION]...", "--headless --script FILE [OPTION]..."},
                                        optionTable);
    return options;
}

// Applies one option and its value; false with a message when the value is malformed.
bool apply(int code, const std::string& value, CommandLine& o, std::string& error) {
    long long number = 0;
    // Returns false every time, so a case can write the message and refuse in a single return. It
    // captures the code, which lets the message name the option at fault.
    auto bad = [&](const std::string& wants) {
        error = parser().badValue(code, wants, value);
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
            // The upper bound keeps the cast below lossless: with a 32-bit unsigned, 4294967296
            // would wrap to seed 0, so it is refused instead.
            if (!CommandOptions::readWhole(value, 0, UINT_MAX, number)) return bad("a whole number from 0");
            o.seed = static_cast<unsigned>(number);
            break;
        case Platform:
            if (value != "desktop" && value != "android") return bad("desktop or android");
            o.android = value == "android";
            break;
        // The lower bound of 1e-9 stands for "above 0", so 0 is refused. The upper one is
        // 31,536,000 seconds, which at 60 frames a second makes 1,892,160,000 frames, still within
        // a 32-bit int.
        case Timeout:
            // A year of game time is more than any scenario needs, and keeps frame counts exact.
            if (!CommandOptions::readNumber(value, 1e-9, 365.0 * 24 * 3600, o.timeoutSeconds))
                return bad("a number of seconds above 0");
            break;
        case Verbose:
            o.verbose = true;
            break;
        case Scene:
            // A negative number is refused, so the field's default of -1 can only mean that no
            // scene was named. The same holds for the level and quit-after options.
            if (!CommandOptions::readWhole(value, 0, 3, number)) return bad("a scene number from 0 to 3");
            o.scene = static_cast<int>(number);
            break;
        case Level:
            // The pack's size is known before anything starts, so a level beyond it is refused
            // before the window opens or the first run's settings are written.
            if (!CommandOptions::readWhole(value, 0, HomeManagerScript::packLevels - 1, number))
                return bad("a level number from 0 to " + std::to_string(HomeManagerScript::packLevels - 1));
            o.level = static_cast<int>(number);
            break;
        case QuitAfter:
            if (!CommandOptions::readNumber(value, 0, 1e9, o.quitAfter)) return bad("a number of seconds from 0");
            break;
        case Screenshot:
            o.screenshot = value;
            break;
        case PrintFirstPresent:
            o.printFirstPresent = true;
            break;
        case Assets: {
            // A folder that is not there would be searched for nothing, and the run would go
            // on with the installed assets as if it had been found.
            std::error_code ec;
            // The overload with an error code does not throw: a path that cannot be examined gives
            // false and gets the same refusal as a missing one.
            if (!std::filesystem::is_directory(value, ec)) return bad("a folder that exists");
            // Repeated options add up here, where the other values are replaced by the later one.
            // The order given is kept; Game::optionsFromArguments reverses it.
            o.assetFolders.push_back(value);
            break;
        }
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
        case Photo: {
            std::error_code ec;
            // Only the kind of file is checked, so a folder is refused here, while a file that is
            // no picture passes.
            if (!std::filesystem::is_regular_file(value, ec)) return bad("a photo file that exists");
            o.photo = value;
            break;
        }
        // Version and help only raise a flag; acting on it is left to the caller, and the words
        // after it are still applied and can still be refused.
        case CommandOptions::Version:
            o.version = true;
            break;
        case CommandOptions::Help:
            o.help = true;
            break;
        // An option added to the table needs its own case above: without one it lands here, is
        // accepted and changes nothing.
        default:
            break;
    }
    return true;
}

}  // namespace

// The parser goes through all the words before the first one is applied, so a failure there leaves
// out untouched. Fields that no word names keep the value the caller passed in.
bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    std::vector<CommandOptions::Word> words;
    if (!parser().parse(args, words, error)) return false;
    for (const CommandOptions::Word& w : words)
        if (!apply(w.code, w.value, out, error)) return false;
    return true;
}

std::string CommandLine::refusal(const std::string& error) { return parser().refusal(error); }

void CommandLine::printVersion(std::ostream& out) { parser().printVersion(out); }

// The parser prints the options from its table, but the keys below are written by hand and must be
// kept in step with the window's input handling.
void CommandLine::printHelp(std::ostream& out) {
    parser().printHelp(out);
    out << "\n"
           "keys in the window:\n"
           "  Escape                        back: closes the open panel, or the screen's back button\n"
           "  Return                        the screen's main button: play, start, next level, retry\n"
           "  Left, Right                   the level list's previous and next level\n"
           "  F11, Alt+Enter                the whole screen and back\n"
           "  mouse wheel                   zoom the pictures about the pointer\n";
}

}  // namespace dw
