// dapplewick: the game in a window, or a scenario run headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.hpp"
#include "engine/Log.hpp"

namespace {
void printUsage() {
    std::cerr << "usage: dapplewick [--scene N] [--level N] [--data-dir DIR] [--platform desktop|android]\n"
                 "                  [--store-url URL] [--probe-url URL] [--support-address ADDRESS] [--dev]\n"
                 "       dapplewick --headless --script FILE [--data-dir DIR] [--seed N] [--verbose] [same options]\n";
}
}  // namespace

int runDesktop(const std::vector<std::string>& args);

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool headless = false;
    bool verbose = false;
    dw::ScenarioRunner::Options options;
    options.gameArguments = args;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--headless")
            headless = true;
        else if (a == "--script" && hasValue)
            options.scriptPath = args[++i];
        else if (a == "--data-dir" && hasValue)
            options.dataDir = args[++i];
        else if (a == "--seed" && hasValue)
            options.seed = static_cast<unsigned>(std::stoul(args[++i]));
        else if (a == "--platform" && hasValue)
            options.android = args[++i] == "android";
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--help" || a == "-h") {
            printUsage();
            return 0;
        }
    }
    if (!headless) return runDesktop(args);
    if (options.scriptPath.empty()) {
        printUsage();
        return 2;
    }
    // A scenario's own output is its verdict; --verbose adds the game's log.
    dw::Log::setEchoToStderr(verbose);
    dw::ScenarioRunner runner(options);
    return runner.run();
}
