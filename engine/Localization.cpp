/*
 * Parses a tab-separated table into one row of texts per term, with columns in the order of the
 * header's languages, and looks texts up by the current language. loadTable fills the rows; match
 * turns a requested language into one of the header's names, which setCurrentLanguage stores and
 * translate compares exactly.
 */
#include "engine/Localization.hpp"

#include <sstream>

#include "engine/Log.hpp"
#include "engine/Run.hpp"

namespace dw {

namespace {
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    // getline yields no cell after a final tab: "a<TAB>" would give one cell instead of two.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

// Only backslash followed by n is replaced; any other backslash stays as written.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string baseLanguage(const std::string& name) { return name.substr(0, name.find('-')); }
}  // namespace

Localization& Localization::instance() { return Run::current().part<Localization>(); }

bool Localization::loadTable(const std::string& text) {
    // Emptied before parsing, so a refused header leaves no languages and no terms.
    languages_.clear();
    terms_.clear();
    // Editors on some desktops start a UTF-8 file with a byte-order mark; it is no part of
    // the header's first word.
    std::istringstream in(text.rfind(utf8ByteOrderMark, 0) == 0 ? text.substr(3) : text);
    std::string line;
    bool header = true;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto cells = splitTabs(line);
        if (header) {
            if (cells.size() < 2 || cells[0] != "term") {
                Log::error("localisation table: the first line must be 'term<TAB>language...'");
                return false;
            }
            languages_.assign(cells.begin() + 1, cells.end());
            header = false;
            continue;
        }
        std::vector<std::string> texts;
        for (size_t i = 1; i < cells.size(); ++i) texts.push_back(unescape(cells[i]));
        // Gives each row exactly one text per language, which lets translate index it by column: a
        // short row gets empty texts, which read as the term, and surplus cells are dropped. A
        // repeated term replaces the earlier row.
        texts.resize(languages_.size());
        if (terms_.count(cells[0]))
            Log::warning("localisation table: term '" + cells[0] + "' twice, line " + std::to_string(lineNo));
        terms_[cells[0]] = std::move(texts);
    }
    // A language already chosen survives a reload; otherwise the header's first one applies.
    if (current_.empty() && !languages_.empty()) current_ = languages_.front();
    return !languages_.empty();
}

std::string Localization::translate(const std::string& term) const {
    auto it = terms_.find(term);
    if (it == terms_.end()) return term;
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == current_) return it->second[i].empty() ? term : it->second[i];
    return term;
}

std::string Localization::match(const std::string& language, bool ignoreRegion) const {
    for (auto& l : languages_)
        if (l == language) return l;
    if (!ignoreRegion) return {};
    // The first column with the same base wins: with "en", "zh-CN", "zh-TW", a request for "zh-HK"
    // gives "zh-CN".
    for (auto& l : languages_)
        if (baseLanguage(l) == baseLanguage(language)) return l;
    return {};
}

bool Localization::hasLanguage(const std::string& language, bool ignoreRegion) const {
    return !match(language, ignoreRegion).empty();
}

bool Localization::setCurrentLanguage(const std::string& language, bool ignoreRegion) {
    std::string found = match(language, ignoreRegion);
    if (found.empty()) return false;
    current_ = found;
    return true;
}

}  // namespace dw
