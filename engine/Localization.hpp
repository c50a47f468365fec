#pragma once
#include <map>
#include <string>
#include <vector>

namespace dw {

// The term table: each term with its text per language ("en", "zh-CN"). A term without a
// translation in the current language reads as the term itself.
class Localization {
public:
    static constexpr const char* utf8ByteOrderMark = "\xEF\xBB\xBF";

    // The current run's table and language.
    static Localization& instance();

    // Tab-separated: a header "term<TAB>en<TAB>zh-CN", then one term a line; "\n" in a text
    // stands for a line break.
    bool loadTable(const std::string& text);
    bool loaded() const { return !languages_.empty(); }

    std::string translate(const std::string& term) const;
    // Exact match, or when ignoreRegion a match of the part before the region ("zh" ~ "zh-CN").
    bool hasLanguage(const std::string& language, bool ignoreRegion = true) const;
    // Takes the name as matched by hasLanguage; false when there is no such language.
    bool setCurrentLanguage(const std::string& language, bool ignoreRegion = true);

private:
    std::string match(const std::string& language, bool ignoreRegion) const;

    std::vector<std::string> languages_;
    std::map<std::string, std::vector<std::string>> terms_;
    std::string current_;
};

}  // namespace dw
