#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace dw {

// One option of a program's command line: getopt_long reads the table, --help prints it.
struct OptionSpec {
    const char* name;   // without the leading "--"
    const char* value;  // the value's placeholder in the help ("DIR"); nullptr: takes none
    int code;           // 256 and up; the parser keeps the codes below for its own words
    const char* help;
};

// The command line of the game and of every tool, read the same way: long options from a
// table, --help and --version added to every one, positional arguments counted. A word that
// does not fit is refused with one line that names it as it was typed (control bytes escaped),
// so every program answers a typing slip alike, with status 2.
class CommandOptions {
public:
    static constexpr int Positional = 1;  // a word that is no option
    static constexpr int Help = 'h';
    static constexpr int Version = 'V';

    struct Word {
        int code;
        std::string value;  // the option's value, or the positional argument
    };

    // program: the name in messages ("dapplewick-levelcheck"); usage: the lines after
    // "usage: " in --help; maxPositional: how many words that are no option are accepted.
    CommandOptions(std::string program, std::vector<std::string> usage, std::vector<OptionSpec> table,
                   size_t maxPositional = 0);

    // The words in order (--help and --version among them), or false with the message in error.
    bool parse(const std::vector<std::string>& args, std::vector<Word>& words, std::string& error) const;

    void printHelp(std::ostream& out) const;
    // The version, the copyright and the licence, as every program of the game prints them.
    void printVersion(std::ostream& out) const;
    // "PROGRAM: ERROR (PROGRAM --help lists the options)", the one line of a refusal.
    std::string refusal(const std::string& error) const;
    // The refusal on standard error; the status a refused command line ends with (2).
    int refuse(const std::string& error) const;

    // A tool's whole reading: --help and --version answered on standard output (status 0), a
    // refusal on standard error (status 2); -1 when the program goes on with `words`.
    int read(int argc, char** argv, std::vector<Word>& words) const;

    // "--NAME wants WANTS, not 'VALUE'", the message of a malformed value.
    std::string badValue(int code, const std::string& wants, const std::string& value) const;
    // A whole number from low to high, all of the text.
    static bool readWhole(const std::string& text, long long low, long long high, long long& out);
    // A decimal number from low to high, all of the text.
    static bool readNumber(const std::string& text, double low, double high, double& out);

    const std::string& program() const { return program_; }

private:
    const OptionSpec* find(int code) const;
    std::string nameOf(const std::string& typed) const;

    std::string program_;
    std::vector<std::string> usage_;
    std::vector<OptionSpec> table_;
    size_t maxPositional_;
};

}  // namespace dw
