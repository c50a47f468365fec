#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace dw {

// The program's command line, read in one place for the window and the headless runner
// alike (and for the arguments a scenario's first line adds). Every word must be a known
// option with a well-formed value: anything else is refused with a one-line message.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;
    std::string scriptPath;
    std::string dataDir;  // empty: the user's data folder (window) or a fresh one (headless)
    unsigned seed = 1;
    bool android = false;
    double timeoutSeconds = 600;  // of virtual time, headless
    int scene = -1;               // -1: the splash, or the gameplay scene when --level is given
    int level = -1;
    double quitAfter = -1;
    std::string screenshot;
    bool printFirstPresent = false;
    // The game's own settings.
    std::vector<std::string> assetFolders;  // in the order given; the last is searched first
    std::string storeUrl;
    std::string probeUrl;
    std::string supportAddress;
    bool developerMode = false;
    std::string photo;  // a level to make of this photo, on the level list

    // False, with the message in error, on an unknown option, a missing value or a bad one.
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    // Every option with a line that says what it does.
    static void printHelp(std::ostream& out);
    // The version, the copyright and the licence.
    static void printVersion(std::ostream& out);
    // The one line that refuses a command line: "dapplewick: ERROR (dapplewick --help ...)".
    static std::string refusal(const std::string& error);
};

}  // namespace dw
