#include "engine/CommandOptions.hpp"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <ostream>

#include "engine/DecimalNumber.hpp"
#include "engine/Log.hpp"

namespace dw {

namespace {

// The words every program understands, after its own table in --help.
const OptionSpec helpSpec{"help", nullptr, CommandOptions::Help, "print this help and exit"};
const OptionSpec versionSpec{"version", nullptr, CommandOptions::Version, "print the version and the licence and exit"};

// "'--bogus'": outside text in a message, quoted, with its control bytes escaped so that a
// typed escape sequence or line break cannot reach the terminal.
std::string quoted(const std::string& text) { return "'" + Log::escape(text) + "'"; }

}  // namespace

CommandOptions::CommandOptions(std::string program, std::vector<std::string> usage, std::vector<OptionSpec> table,
                               size_t maxPositional)
    : program_(std::move(program)), usage_(std::move(usage)), table_(std::move(table)), maxPositional_(maxPositional) {
    table_.push_back(versionSpec);
    table_.push_back(helpSpec);
}

const OptionSpec* CommandOptions::find(int code) const {
    for (const OptionSpec& o : table_)
        if (o.code == code) return &o;
    return nullptr;
}

// "--seed=3" -> "--seed": the option as it was typed, without its value.
std::string CommandOptions::nameOf(const std::string& typed) const { return typed.substr(0, typed.find('=')); }

bool CommandOptions::parse(const std::vector<std::string>& args, std::vector<Word>& words, std::string& error) const {
    std::vector<option> longOptions;
    for (const OptionSpec& o : table_)
        longOptions.push_back({o.name, o.value ? required_argument : no_argument, nullptr, o.code});
    longOptions.push_back({nullptr, 0, nullptr, 0});

    std::vector<std::string> copy;
    copy.push_back(program_);
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(argv.size()) - 1;

    size_t positional = 0;
    auto addPositional = [&](const char* word) {
        if (++positional > maxPositional_) {
            error = "unexpected argument " + quoted(word);
            return false;
        }
        words.push_back({Positional, word});
        return true;
    };

    // "-": a word that is no option comes back as code 1, in its place; ":": a missing value
    // comes back as ':'. The messages are ours (opterr 0); optind 0 starts getopt afresh.
    opterr = 0;
    optind = 0;
    int code = 0;
    while ((code = getopt_long(argc, argv.data(), "-:h", longOptions.data(), nullptr)) != -1) {
        // After an error on a long option getopt has moved past its word.
        std::string typed = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        if (code == Positional) {
            if (!addPositional(optarg)) return false;
        } else if (code == ':') {
            const OptionSpec* o = find(optopt);
            std::string name = typed.rfind("--", 0) == 0 ? nameOf(typed) : std::string("--") + (o ? o->name : "");
            error =
                "option " + quoted(name) + " needs a value" + (o && o->value ? std::string(" (") + o->value + ")" : "");
            return false;
        } else if (code == '?') {
            if (typed.rfind("--", 0) != 0) {
                error = "unknown option " + quoted(std::string("-") + char(optopt));
            } else if (optopt != 0) {
                error = "option " + quoted(nameOf(typed)) + " takes no value (given " + quoted(typed) + ")";
            } else {
                // getopt takes any unique beginning of a name; a beginning shared by several
                // names is not unknown but ambiguous, and the message lists what it could be.
                std::string begun = nameOf(typed).substr(2), could;
                int matches = 0;
                for (const OptionSpec& o : table_) {
                    if (begun.empty() || std::string(o.name).rfind(begun, 0) != 0) continue;
                    could += " --" + std::string(o.name);
                    ++matches;
                }
                error = matches > 1 ? "ambiguous option " + quoted(nameOf(typed)) + " (could be" + could + ")"
                                    : "unknown option " + quoted(nameOf(typed));
            }
            return false;
        } else {
            words.push_back({code, optarg ? optarg : ""});
        }
    }
    // "--" ends the options: what follows is positional, whatever it looks like.
    for (int i = optind; i < argc; ++i)
        if (!addPositional(argv[i])) return false;
    return true;
}

void CommandOptions::printHelp(std::ostream& out) const {
    // The GNU form ("Usage:", "  or:", "Options:"), which help2man turns into the manual page's
    // synopsis and options.
    for (size_t i = 0; i < usage_.size(); ++i)
        out << (i == 0 ? "Usage: " : "  or:  ") << program_ << " " << usage_[i] << "\n";
    out << "\nOptions:\n";
    for (const OptionSpec& o : table_) {
        std::string left = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
        if (o.code == Help) left = "  -h, --help";
        out << left;
        for (size_t i = left.size(); i < 32; ++i) out << ' ';
        out << (left.size() >= 32 ? " " : "") << o.help << "\n";
    }
}

void CommandOptions::printVersion(std::ostream& out) const {
    out << program_ << " " << DW_VERSION << "\n"
        << "Copyright (C) 2026-2027 the Dapplewick developers\n"
           "Licence: MIT <https://opensource.org/license/mit>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string CommandOptions::refusal(const std::string& error) const {
    return program_ + ": " + error + " (" + program_ + " --help lists the options)";
}

int CommandOptions::refuse(const std::string& error) const {
    std::cerr << refusal(error) << "\n";
    return 2;
}

int CommandOptions::read(int argc, char** argv, std::vector<Word>& words) const {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    if (!parse(args, words, error)) return refuse(error);
    // Asked for, the help or the version is the answer, whatever else the line holds.
    for (const Word& w : words) {
        if (w.code == Help) {
            printHelp(std::cout);
            return 0;
        }
    }
    for (const Word& w : words) {
        if (w.code == Version) {
            printVersion(std::cout);
            return 0;
        }
    }
    return -1;
}

std::string CommandOptions::badValue(int code, const std::string& wants, const std::string& value) const {
    const OptionSpec* o = find(code);
    return std::string("--") + (o ? o->name : "?") + " wants " + wants + ", not " + quoted(value);
}

// long long: a long is 32 bits in the browser build, too narrow for an unsigned seed.
bool CommandOptions::readWhole(const std::string& text, long long low, long long high, long long& out) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno || end == text.c_str() || *end || value < low || value > high) return false;
    out = value;
    return true;
}

bool CommandOptions::readNumber(const std::string& text, double low, double high, double& out) {
    if (!isDecimalNumber(text)) return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (errno || end == text.c_str() || *end || !(value >= low && value <= high)) return false;
    out = value;
    return true;
}

}  // namespace dw
