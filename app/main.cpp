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
                 "       dapplewick --headless --script FILE [--data-dir DIR] [--seed N] [--timeout SECONDS] [--verbose]\n"
                 "                  [same options]\n";
}
}  // namespace

int runDesktop(const std::vector<std::string>& args);

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool headless = false;
    bool verbose = false;
    dw::ScenarioRunner::Options options;
    options.gameArguments = args;
    for (const std::string& a : args) {
        if (a == "--headless")
            headless = true;
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--help" || a == "-h") {
            printUsage();
            dw::ScenarioRunner::printCommands(std::cerr);
            return 0;
        }
    }
    if (!headless) return runDesktop(args);
    std::string error;
    if (!dw::ScenarioRunner::readArguments(args, options, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    if (options.scriptPath.empty()) {
        printUsage();
        return 2;
    }
    // A scenario's own output is its verdict; --verbose adds the game's log.
    dw::Log::setEchoToStderr(verbose);
    dw::ScenarioRunner runner(options);
    return runner.run();
}
