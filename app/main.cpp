// dapplewick: the game in a window, or a scenario run headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/ScenarioRunner.hpp"
#include "engine/Log.hpp"
#include "engine/ProcessMemory.hpp"

int runDesktop(const dw::CommandLine& line, const std::vector<std::string>& args);

namespace {
int refuse(const std::string& message) {
    std::cerr << dw::CommandLine::refusal(message) << "\n";
    return 2;
}
}  // namespace

// Returns 2 for a refused command line and otherwise the result of the run. Help and version
// return 0 before the mode is looked at, so --headless with --help needs no script.
int main(int argc, char** argv) {
    dw::ProcessMemory::tuneForPictures();
    std::vector<std::string> args(argv + 1, argv + argc);
    dw::CommandLine line;
    std::string error;
    if (!dw::CommandLine::parse(args, line, error)) return refuse(error);
    if (line.help) {
        dw::CommandLine::printHelp(std::cout);
        std::cout << "\n";
        dw::ScenarioRunner::printCommands(std::cout);
        return 0;
    }
    if (line.version) {
        dw::CommandLine::printVersion(std::cout);
        return 0;
    }
    // Without --verbose the log goes to its file only (a scenario's own output is its verdict).
    dw::Log::setEchoToStderr(line.verbose);
    if (!line.headless) {
        // Refused before the desktop run starts, so a script path is not silently dropped.
        if (!line.scriptPath.empty()) return refuse("--script runs a scenario only with --headless");
        return runDesktop(line, args);
    }
    if (line.scriptPath.empty()) return refuse("--headless needs --script FILE");
    dw::ScenarioRunner::Options options;
    // The same words are read a second time, now into the runner's own options.
    if (!dw::ScenarioRunner::readArguments(args, options, error)) return refuse(error);
    // Set after the reading, so the game gets the whole command line whatever readArguments left
    // in this field.
    options.gameArguments = args;
    dw::ScenarioRunner runner(options);
    return runner.run();
}
