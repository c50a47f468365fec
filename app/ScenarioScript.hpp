#pragma once
#include <string>
#include <vector>

namespace dw {

// One command of a scenario script: its words, with quoted texts kept whole.
struct ScenarioCommand {
    int line = 0;
    std::vector<std::string> words;
};

// Reads a scenario script: one command a line, "#" starts a comment, words separated by
// spaces, a word in double quotes may hold spaces and the escapes \n, \" and \\.
class ScenarioScript {
public:
    static constexpr size_t maxScriptBytes = 4u << 20;
    // False with a message naming the line when the script cannot be read.
    static bool parse(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error);
};

}  // namespace dw
