// dapplewick-levelcheck: validates a level pack and optionally draws its contact sheet.
#include "tools/common/HelpOption.hpp"
#include "tools/common/WorkerPool.hpp"
#include "tools/levelcheck/ContactSheet.hpp"
#include "tools/levelcheck/PackChecker.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Takes stderr by default so that a wrong command line stays out of the report on stdout; a
// request for help passes stdout.
void usage(std::FILE* out = stderr) {
    std::fprintf(
        out,
        "usage: dapplewick-levelcheck PACKDIR [--levels A-B] [--sheet FILE.png] [--jobs N] [--quiet] [--no-end-curve] "
        "[--scenes FILE]\n"
        "  --no-end-curve  report the share of part-level changes in the last band without judging it\n"
        "  --scenes FILE   also check the generator's scene record: colours, suns and moons, zones, overlaps\n");
}

// Reads "3-7" as 3 and 7, and a lone "5" as 5 to 5. A range that starts below 1 or runs backwards,
// such as "0-4" or "7-3", is refused, and first and last are then left as they were.
bool parseRange(const std::string& text, int& first, int& last) {
    size_t dash = text.find('-');
    char* end = nullptr;
    long a = std::strtol(text.c_str(), &end, 10);
    long b = a;
    if (dash != std::string::npos) {
        // The first number must end exactly at the dash, which refuses "3x-7".
        if (end != text.c_str() + dash) return false;
        b = std::strtol(text.c_str() + dash + 1, &end, 10);
    }
    if (!end || *end != '\0' || a < 1 || b < a) return false;
    first = int(a);
    last = int(b);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (dw::asksForHelp(argc, argv)) {
        usage(stdout);
        return 0;
    }
    std::string pack;
    std::string sheet;
    std::string scenes;  // the generator's scene record
    int first = 1;
    // Zero stands for no range given; parseRange cannot return it, since it needs last >= first >=
    // 1.
    int last = 0;
    int jobs = dw::WorkerPool::defaultThreads();
    bool quiet = false;  // faults and the verdict only, no report (the build's own check)
    bool judgeEnd = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last fails this test and ends in the usage branch
        // below, because it starts with "--".
        if ((arg == "--levels" || arg == "--sheet" || arg == "--jobs" || arg == "--scenes") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--scenes") {
                scenes = value;
            } else if (arg == "--sheet") {
                sheet = value;
            } else if (arg == "--jobs") {
                // atoi gives 0 for text that is not a number, so the floor of 1 also covers that
                // case.
                jobs = std::max(1, std::atoi(value.c_str()));
            } else if (!parseRange(value, first, last)) {
                std::fprintf(stderr, "levelcheck: bad range %s (expected A-B, 1-based)\n", value.c_str());
                return 2;
            }
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--no-end-curve") {
            judgeEnd = false;
        } else if (arg.rfind("--", 0) != 0 && pack.empty()) {
            pack = arg;
        } else {
            usage();
            return 2;
        }
    }
    if (pack.empty()) {
        usage();
        return 2;
    }

    dw::PackChecker checker(pack);
    std::vector<std::string> faults;
    bool haveInfo = checker.loadInfo(faults);
    if (!scenes.empty()) checker.loadScenes(scenes, faults);
    // The pack's size is known only after loadInfo, so the default range is settled here. With no
    // levels it becomes 1 to 1.
    if (last == 0) last = std::max(1, checker.levelCount());
    dw::PackReport report;
    report.judgeEnd = judgeEnd;
    // Without the level info the levels are not checked, and the faults gathered so far decide the
    // result.
    if (haveInfo) {
        std::vector<std::string> levelFaults = checker.checkRange(first, last, jobs, report);
        faults.insert(faults.end(), levelFaults.begin(), levelFaults.end());
    }
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    if (haveInfo && !quiet) std::printf("%s", report.text().c_str());

    // The exit status is 0 for no faults and 1 for faults or a sheet that could not be written; 2
    // is kept for a wrong command line.
    int status = faults.empty() ? 0 : 1;
    if (!sheet.empty()) {
        std::string error;
        if (!dw::ContactSheet::write(checker, first, last, jobs, sheet, error)) {
            std::printf("sheet: %s\n", error.c_str());
            status = 1;
        }
    }
    if (faults.empty()) {
        if (!quiet) std::printf("levelcheck: %s: levels %d-%d are clean\n", pack.c_str(), first, last);
    } else {
        std::printf("levelcheck: %s: %zu faults in levels %d-%d\n", pack.c_str(), faults.size(), first, last);
    }
    return status;
}
