/*
 * Turns scenario text into numbered commands. parse hands each line to splitWords, which cuts it
 * into words or says what is wrong, and parse puts the line number before that message. The first
 * bad line ends the reading; commands from the lines above it stay in the output.
 */
#include "app/ScenarioScript.hpp"

#include <sstream>

namespace dw {

namespace {
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested where a word begins, so a#b stays one word.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // \n becomes a line break; any other escaped character stands for itself, so \t
                // gives a plain t.
                if (q == '\\' && i < line.size()) {
                    char e = line[i++];
                    word += e == 'n' ? '\n' : e;
                    continue;
                }
                word += q;
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // Reached for "" as well, so an empty quoted text counts as a word.
        words.push_back(std::move(word));
    }
    return true;
}
}  // namespace

bool ScenarioScript::parse(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error) {
    out.clear();
    if (text.size() > maxScriptBytes) {
        error = "script is larger than 4 MiB";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        ScenarioCommand command{number, {}};
        std::string problem;
        if (!splitWords(line, command.words, problem)) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        // Blank and comment lines yield no command but were counted, so line numbers match the
        // script.
        if (!command.words.empty()) out.push_back(std::move(command));
    }
    return true;
}

}  // namespace dw
