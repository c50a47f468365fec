// dapplewick-levelgen: draws the level pack (picture pairs and LevelInfo.txt).
#include "engine/Log.hpp"
#include "tools/common/HelpOption.hpp"
#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/common/ProgressBar.hpp"
#include "tools/common/WorkerPool.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ArtSheet.hpp"
#include "tools/levelgen/LevelGenerator.hpp"
#include "tools/levelgen/SceneRecord.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Filled by parse() and read by main(). A value left out on the command line keeps the default
// given here.
struct Options {
    std::string out;
    std::string art;  // folder of object drawings; empty: the one the tool was built with
    // When set, main() draws this sheet and stops before any level is made, so --out is not
    // needed.
    std::string artSheet;
    std::string scenes;  // the scene record for the validator, one JSON line per level
    uint64_t seed = 20240611;
    // Goes to the generator as the pack size even when first asks for fewer levels, so a preview
    // is made with the full pack's size.
    int levels = 310;
    int first = 0;  // 0: all levels
    int only = 0;   // 0: all levels; else report how level K was made and write nothing
    // 0 leaves the number of threads to WorkerPool::defaultThreads().
    int jobs = 0;
    // Set with --png-level, from 1 to 9, and passed on to each picture write.
    int pngLevel = 6;
};

// Goes to stderr after a bad command line, while a request for help passes stdout so the text can
// be piped.
void usage(std::FILE* out = stderr) {
    std::fprintf(out,
                 "usage: dapplewick-levelgen --out DIR [--art DIR] [--seed N] [--levels 310] [--jobs N] [--first K]\n"
                 "  --art DIR   the folder of object drawings (SVG)\n"
                 "  --art-sheet FILE  draw every drawing and its part changes into FILE (PNG)\n"
                 "  --levels N  size of the pack (sets the difficulty curve)\n"
                 "  --first K   write only levels 1..K of that pack (quick previews)\n"
                 "  --only K    make level K alone and say how many scenes it took\n"
                 "  --jobs N    worker threads (default: all cores)\n"
                 "  --scenes FILE  also write what each level shows, for dapplewick-levelcheck --scenes\n");
}

// Accepts a number only if it ends where the text ends, so "12x" fails. strtoll returns the
// nearest limit of long long on overflow, which lies outside the ranges used below and is refused
// too. out is left alone on failure.
bool parseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Each option takes exactly one value, so arguments are read in pairs. Later options overwrite
// earlier ones.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            dw::Log::error("levelgen: " + arg + " needs a value");
            return false;
        }
        const char* value = argv[++i];
        long long v = 0;
        if (arg == "--out") {
            o.out = value;
        } else if (arg == "--art") {
            o.art = value;
        } else if (arg == "--art-sheet") {
            o.artSheet = value;
        } else if (arg == "--scenes") {
            o.scenes = value;
        } else if (arg == "--seed" && parseInt(value, 0, (1ll << 62), v)) {
            o.seed = uint64_t(v);
        } else if (arg == "--levels" && parseInt(value, 1, 100000, v)) {
            o.levels = int(v);
        } else if (arg == "--first" && parseInt(value, 1, 100000, v)) {
            o.first = int(v);
        } else if (arg == "--only" && parseInt(value, 1, 100000, v)) {
            o.only = int(v);
        } else if (arg == "--jobs" && parseInt(value, 1, 1024, v)) {
            o.jobs = int(v);
        } else if (arg == "--png-level" && parseInt(value, 1, 9, v)) {
            o.pngLevel = int(v);
        } else {
            dw::Log::error("levelgen: bad option " + arg + " " + value);
            return false;
        }
    }
    if (o.out.empty() && o.artSheet.empty()) {
        dw::Log::error("levelgen: --out DIR is required");
        return false;
    }
    return true;
}

}  // namespace

// Returns 0 on success, 2 for a bad command line and 1 for any failure reported after that.
int main(int argc, char** argv) {
    if (dw::asksForHelp(argc, argv)) {
        usage(stdout);
        return 0;
    }
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    // Must come before the first use of the theme catalogue, which reads the shared library once
    // and keeps what it found.
    if (!options.art.empty()) dw::ArtLibrary::setFolder(options.art);
    std::vector<std::string> artFaults;
    // Loads the drawings into a separate library first, so that faults in them are listed and end
    // the run before any picture is drawn.
    dw::ArtLibrary probe;
    if (!probe.load(options.art.empty() ? dw::ArtLibrary::defaultFolder() : options.art, artFaults)) {
        for (const std::string& f : artFaults) dw::Log::error("levelgen: " + f);
        return 1;
    }
    if (!options.artSheet.empty()) {
        std::string error;
        if (!dw::ArtSheet::write(options.artSheet, error)) {
            dw::Log::error("levelgen: " + error);
            return 1;
        }
        return 0;
    }
    // Returns before the output folders are created, and the exit code tells whether the level
    // could be made.
    if (options.only > 0) {
        // A designer's probe: how hard one level was to make.
        dw::LevelGenerator generator(options.seed, options.levels);
        dw::LevelPictures pictures = generator.generate(options.only);
        std::printf("level %d: %s after %d scenes%s%s\n", options.only, pictures.ok ? "made" : "failed",
                    pictures.attempts, pictures.ok ? "" : ": ", pictures.error.c_str());
        return pictures.ok ? 0 : 1;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path out(options.out);
    // The worker below builds its paths from these same two folder names, so a change has to be
    // made in both places.
    fs::create_directories(out / "OriginalImg", ec);
    fs::create_directories(out / "DiffrentImg", ec);
    if (ec) {
        dw::Log::error("levelgen: cannot create " + options.out + ": " + ec.message());
        return 1;
    }

    // --first 500 with a pack of 310 gives 310 levels, never more than the pack holds.
    int count = options.first > 0 ? std::min(options.first, options.levels) : options.levels;
    int jobs = options.jobs > 0 ? options.jobs : dw::WorkerPool::defaultThreads();
    dw::LevelGenerator generator(options.seed, options.levels);
    // One slot per level in each list. A worker writes only the slots of its own index, so they
    // need no lock, and the output keeps level order whichever worker finishes first.
    std::vector<std::string> lines(static_cast<size_t>(count));
    std::vector<std::string> sceneLines(static_cast<size_t>(count));
    std::vector<std::string> errors(static_cast<size_t>(count));
    std::array<long, size_t(dw::ChangeType::Count)> kinds{};
    // Guards kinds and circles, the totals that all workers add to.
    std::mutex kindsMutex;
    long circles = 0;
    dw::ProgressBar progress("levelgen", count);

    // One generator serves all threads, so generate() must allow calls at the same time. The code
    // after run() reads the slots without a lock and relies on every level being finished by then.
    dw::WorkerPool::run(count, jobs, [&](int index) {
        int level = index + 1;
        dw::LevelPictures pictures = generator.generate(level);
        std::string error;
        if (!pictures.ok) {
            // A failure is noted instead of stopping the run, so the other levels still get their
            // turn and all failures are reported together.
            errors[size_t(index)] = "level " + std::to_string(level) + ": " + pictures.error;
        } else {
            std::string n = std::to_string(level);
            fs::path a = out / "OriginalImg" / ("img_original_" + n + ".png");
            fs::path b = out / "DiffrentImg" / ("img_different_" + n + ".png");
            if (!dw::PngFile::writeSurface(a.string(), pictures.original.get(), false, options.pngLevel, error) ||
                !dw::PngFile::writeSurface(b.string(), pictures.different.get(), false, options.pngLevel, error)) {
                errors[size_t(index)] = "level " + n + ": " + error;
            } else {
                std::vector<dw::ChangeNote> notes;
                for (size_t i = 0; i < pictures.changes.size(); ++i) {
                    // changes and objects are parallel lists: entry i of each describes the same
                    // difference.
                    notes.push_back({dw::DifferencePlanner::name(pictures.changes[i]), pictures.objects[i]});
                }
                lines[size_t(index)] = dw::LevelInfoLine::format(pictures.markers, notes);
                if (!options.scenes.empty()) sceneLines[size_t(index)] = dw::SceneRecord::line(level, pictures);
                // Taken after the drawing and file writing, so workers wait for each other only
                // during the counting.
                std::lock_guard lock(kindsMutex);
                for (dw::ChangeType c : pictures.changes) ++kinds[size_t(c)];
                for (const dw::Marker& m : pictures.markers) circles += m.isCircle();
            }
        }
        // Runs for failed levels too, so the bar still reaches count. It is called outside the
        // lock, from several threads.
        progress.advance();
    });

    int failed = 0;
    for (const std::string& e : errors) {
        if (!e.empty()) {
            dw::Log::error("levelgen: " + e);
            ++failed;
        }
    }
    // Leaves before LevelInfo.txt is written, although pictures of the levels that worked are
    // already in the folders.
    if (failed) {
        progress.finish(std::to_string(failed) + " of " + std::to_string(count) + " levels failed");
        return 1;
    }

    if (!options.scenes.empty()) {
        std::ofstream file(options.scenes, std::ios::binary | std::ios::trunc);
        for (const std::string& line : sceneLines) file << line << '\n';
        if (!file) {
            dw::Log::error("levelgen: cannot write " + options.scenes);
            return 1;
        }
    }
    // Written last and renamed into place, so a pack with a LevelInfo is a complete pack.
    fs::path info = out / "LevelInfo.txt";
    fs::path partial = out / "LevelInfo.txt.partial";
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before it
        // is renamed.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        for (size_t i = 0; i < lines.size(); ++i) {
            file << lines[i];
            // Line breaks go between levels, with none after the last.
            if (i + 1 < lines.size()) file << '\n';
        }
        if (!file) {
            dw::Log::error("levelgen: cannot write " + partial.string());
            return 1;
        }
    }
    fs::rename(partial, info, ec);
    if (ec) {
        dw::Log::error("levelgen: cannot move LevelInfo.txt into place: " + ec.message());
        return 1;
    }

    // Reached only when every level succeeded. Box markers are what remains of eight per level:
    // 310 levels with 1000 circles give 2480 - 1000 = 1480 boxes.
    std::string summary = std::to_string(count) + " levels in " +
                          std::to_string(progress.elapsedSeconds()).substr(0, 5) + " s on " + std::to_string(jobs) +
                          " threads; " + std::to_string(circles) + " circle and " +
                          std::to_string(long(count) * 8 - circles) + " box markers; changes:";
    for (size_t k = 0; k < kinds.size(); ++k) {
        summary += std::string(" ") + dw::DifferencePlanner::name(dw::ChangeType(k)) + " " + std::to_string(kinds[k]);
    }
    progress.finish(summary);
    return 0;
}
