// Scenario scripts are written by hand, so the reader sees every kind of mistake. Beyond not
// crashing, what it reads must be what was meant: each command written back with its words
// quoted reads again as the same words.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ScenarioScript.hpp"

namespace {

void require(bool ok, const char* promise) {
    if (ok) return;
    std::fprintf(stderr, "scenario script reader broke its promise: %s\n", promise);
    std::abort();
}

// A word in double quotes that reads back as exactly this word.
std::string quoted(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += {'\\', c};
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<dw::ScenarioCommand> commands;
    std::string error;
    if (!dw::ScenarioScript::parse(text, commands, error)) {
        require(error.rfind("line ", 0) == 0, "an error names its line");
        return 0;
    }

    int previous = 0;
    std::string written;
    for (const auto& command : commands) {
        require(command.line > previous, "commands come in line order");
        require(!command.words.empty(), "blank and comment lines give no command");
        previous = command.line;
        for (const auto& word : command.words) written += quoted(word) + " ";
        written += "\n";
    }

    // Quoting can double a script's length; past the size limit there is nothing to compare.
    if (written.size() > dw::ScenarioScript::maxScriptBytes) return 0;
    std::vector<dw::ScenarioCommand> again;
    require(dw::ScenarioScript::parse(written, again, error), "a written-back script reads");
    require(again.size() == commands.size(), "a written-back script has as many commands");
    for (size_t i = 0; i < again.size(); ++i)
        require(again[i].words == commands[i].words, "a written-back command has the same words");
    return 0;
}
