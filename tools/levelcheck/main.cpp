// dapplewick-levelcheck: validates a level pack and optionally draws its contact sheet.
#include "engine/CommandOptions.hpp"
#include "tools/common/ToolFolders.hpp"
#include "tools/common/WorkerPool.hpp"
#include "tools/levelcheck/ContactSheet.hpp"
#include "tools/levelcheck/PackChecker.hpp"
#include "tools/levelgen/ArtLibrary.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each value ties a row of the option table to its case in main's switch. They start above the
// range of a single byte, so none equals a character code.
enum Code { Pack = 256, Levels, Sheet, Jobs, Quiet, NoEndCurve, Scenes, Art };

const dw::CommandOptions& commandLine() {
    // Built on the first call and kept, so reading the arguments and refusing a bad value later
    // use the same table.
    static const dw::CommandOptions line(
        "dapplewick-levelcheck", {"[--pack DIR] [OPTION]..."},
        {
            {"pack", "DIR", Pack, "the level pack to check (default: the game's, installed or built)"},
            {"levels", "A-B", Levels, "check levels A to B only (1-based; default: all)"},
            {"sheet", "FILE", Sheet, "draw the contact sheet of those levels into FILE (PNG)"},
            {"jobs", "N", Jobs, "worker threads (default: all cores)"},
            {"quiet", nullptr, Quiet, "faults and the verdict only, no report"},
            {"no-end-curve", nullptr, NoEndCurve,
             "report the share of part-level changes in the last band without judging it"},
            {"scenes", "FILE", Scenes,
             "also check the generator's scene record: colours, suns and moons, zones, overlaps"},
            {"art", "DIR", Art, "the object drawings the scene record names (default: the installed ones)"},
        });
    return line;
}

// Accepts "3-9" or a single level, so "7" means 7 to 7. "9-3", "0-4", "3-" and an empty text are
// refused, and first and last are written only on success.
bool parseRange(const std::string& text, int& first, int& last) {
    size_t dash = text.find('-');
    char* end = nullptr;
    long a = std::strtol(text.c_str(), &end, 10);
    long b = a;
    if (dash != std::string::npos) {
        // The first number must end right at the dash, which refuses "3x-9" and a leading minus
        // such as "-5".
        if (end != text.c_str() + dash) return false;
        b = std::strtol(text.c_str() + dash + 1, &end, 10);
    }
    // Text left over after the last number fails here, so "3-9x" is not quietly read as 3 to 9.
    if (!end || *end != '\0' || a < 1 || b < a) return false;
    first = int(a);
    last = int(b);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<dw::CommandOptions::Word> words;
    // A status of zero or more means the program is to end with it now; a negative one means the
    // words were read and work goes on.
    if (int status = commandLine().read(argc, argv, words); status >= 0) return status;
    std::string pack;
    std::string sheet;
    std::string scenes;  // the generator's scene record
    std::string art;
    int first = 1;
    // Zero stands for "no range given". It cannot clash with a real one, since parseRange accepts
    // no level below 1.
    int last = 0;
    int jobs = dw::WorkerPool::defaultThreads();
    bool quiet = false;  // faults and the verdict only, no report (the build's own check)
    bool judgeEnd = true;
    for (const dw::CommandOptions::Word& w : words) {
        long long number = 0;
        switch (w.code) {
            case Pack:
                pack = w.value;
                break;
            case Scenes:
                scenes = w.value;
                break;
            case Sheet:
                sheet = w.value;
                break;
            case Art:
                art = w.value;
                break;
            case Jobs:
                if (!dw::CommandOptions::readWhole(w.value, 1, 1024, number))
                    return commandLine().refuse(commandLine().badValue(Jobs, "a whole number from 1 to 1024", w.value));
                jobs = int(number);
                break;
            case Levels:
                if (!parseRange(w.value, first, last))
                    return commandLine().refuse(commandLine().badValue(Levels, "a range A-B (1-based)", w.value));
                break;
            case Quiet:
                quiet = true;
                break;
            case NoEndCurve:
                judgeEnd = false;
                break;
            default:
                break;
        }
    }
    if (pack.empty()) pack = dw::defaultPackFolder();
    if (pack.empty()) {
        std::fprintf(stderr, "levelcheck: no level pack found beside the program; name one with --pack DIR\n");
        return 1;
    }
    // The scene record names drawings by kind; the catalogue reads them from this folder.
    if (!scenes.empty()) {
        // The drawings matter only for the scene rules, so a missing folder is no obstacle to a
        // check without --scenes.
        if (art.empty()) art = dw::defaultArtFolder();
        if (art.empty()) {
            std::fprintf(stderr,
                         "levelcheck: no object drawings found beside the program; name their folder with --art DIR\n");
            return 1;
        }
        // Must happen before the scene record is loaded and the levels are checked, so that
        // drawings are looked up in the chosen folder.
        dw::ArtLibrary::setFolder(art);
    }

    dw::PackChecker checker(pack);
    std::vector<std::string> faults;
    bool haveInfo = checker.loadInfo(faults);
    if (!scenes.empty()) checker.loadScenes(scenes, faults);
    // Has to wait for loadInfo, which comes before the level count is asked for. The minimum of 1
    // keeps the range from running backwards when the count is zero.
    if (last == 0) last = std::max(1, checker.levelCount());
    dw::PackReport report;
    report.judgeEnd = judgeEnd;
    // Without the level information no level is checked and no report printed, but the faults
    // gathered so far are still listed below.
    if (haveInfo) {
        std::vector<std::string> levelFaults = checker.checkRange(first, last, jobs, report);
        faults.insert(faults.end(), levelFaults.begin(), levelFaults.end());
    }
    // Faults are printed even with --quiet, which drops just the report and the line for a pack
    // without faults.
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    if (haveInfo && !quiet) std::printf("%s", report.text().c_str());

    int status = faults.empty() ? 0 : 1;
    if (!sheet.empty()) {
        std::string error;
        // The sheet is drawn whether or not faults were found. A failure to write it makes the
        // exit status 1 but is not added to the fault count in the last line.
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
