// dapplewick-levelgen: draws the level pack (picture pairs and LevelInfo.txt).
#include "engine/CommandOptions.hpp"
#include "engine/Log.hpp"
#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/common/ProgressBar.hpp"
#include "tools/common/ToolFolders.hpp"
#include "tools/common/WorkerPool.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ArtSheet.hpp"
#include "tools/levelgen/LevelGenerator.hpp"
#include "tools/levelgen/SceneRecord.hpp"
#include "tools/levelgen/StageSheet.hpp"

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

// What the command line asked for, with the values used when an option is absent. The help texts
// in commandLine() repeat the defaults for seed, levels and PNG level, so change both together.
struct Options {
    std::string out;
    std::string art;  // folder of object drawings; empty: the one the tool was built with
    std::string artSheet;
    std::string stageSheet;
    std::string scenes;  // the scene record for the validator, one JSON line per level
    uint64_t seed = 20240611;
    int levels = 310;
    int first = 0;  // 0: all levels
    int only = 0;   // 0: all levels; else report how level K was made and write nothing
    // 0 leaves the number of threads to the worker pool's default.
    int jobs = 0;
    int pngLevel = 6;
};

// Ties each row of the option table to its case in parse(). Numbering starts at 256, above the
// value of any 8-bit character.
enum Code { Out = 256, Art, ArtSheet, StageSheet, Scenes, Seed, Levels, First, Only, Jobs, PngLevel };

// Built on first use and then shared, so reading the words, refusing a value and showing a bad one
// in parse() all work from the same table.
const dw::CommandOptions& commandLine() {
    static const dw::CommandOptions line(
        "dapplewick-levelgen",
        {"--out DIR [OPTION]...", "--art-sheet FILE [--art DIR]", "--stage-sheet FILE [--art DIR]"},
        {
            {"out", "DIR", Out, "where the pack goes (OriginalImg/, DiffrentImg/, LevelInfo.txt)"},
            {"art", "DIR", Art, "the folder of object drawings (SVG; default: the installed ones)"},
            {"art-sheet", "FILE", ArtSheet, "draw every drawing and its part changes into FILE (PNG)"},
            {"stage-sheet", "FILE", StageSheet, "draw every theme's stages, backdrops alone, into FILE (PNG)"},
            {"scenes", "FILE", Scenes, "also write what each level shows, for dapplewick-levelcheck --scenes"},
            {"seed", "N", Seed, "the pack's seed (default 20240611)"},
            {"levels", "N", Levels, "size of the pack, which sets the difficulty curve (default 310)"},
            {"first", "K", First, "write only levels 1..K of that pack (quick previews)"},
            {"only", "K", Only, "make level K alone, say how many scenes it took, write nothing"},
            {"jobs", "N", Jobs, "worker threads (default: all cores)"},
            {"png-level", "N", PngLevel, "PNG compression level, 1 to 9 (default 6)"},
        });
    return line;
}

// Copies the words into `o` one by one, so an option given twice keeps its last value. It stops at
// the first bad number with `error` set.
bool parse(const std::vector<dw::CommandOptions::Word>& words, Options& o, std::string& error) {
    const dw::CommandOptions& line = commandLine();
    for (const dw::CommandOptions::Word& w : words) {
        long long v = 0;
        // Reads the current word's value into `v` and checks its range; on failure it has already
        // written `error`, so the cases below just return false.
        auto whole = [&](long long lo, long long hi) {
            if (dw::CommandOptions::readWhole(w.value, lo, hi, v)) return true;
            error = line.badValue(w.code, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
                                  w.value);
            return false;
        };
        switch (w.code) {
            case Out:
                o.out = w.value;
                break;
            case Art:
                o.art = w.value;
                break;
            case ArtSheet:
                o.artSheet = w.value;
                break;
            case StageSheet:
                o.stageSheet = w.value;
                break;
            case Scenes:
                o.scenes = w.value;
                break;
            case Seed:
                // The limit of 2^62 fits a signed 64-bit number, so the conversion to uint64_t
                // keeps the value.
                if (!whole(0, 1ll << 62)) return false;
                o.seed = uint64_t(v);
                break;
            case Levels:
                if (!whole(1, 100000)) return false;
                o.levels = int(v);
                break;
            case First:
                if (!whole(1, 100000)) return false;
                o.first = int(v);
                break;
            case Only:
                if (!whole(1, 100000)) return false;
                o.only = int(v);
                break;
            case Jobs:
                if (!whole(1, 1024)) return false;
                o.jobs = int(v);
                break;
            case PngLevel:
                if (!whole(1, 9)) return false;
                o.pngLevel = int(v);
                break;
            default:
                break;
        }
    }
    // --out is needed just for making a pack; the two sheets and the single-level probe do without
    // it.
    if (o.out.empty() && o.artSheet.empty() && o.stageSheet.empty() && o.only == 0) {
        error = "--out DIR is required";
        return false;
    }
    return true;
}

}  // namespace

// Checks the drawings and themes first, then does one job: the art sheet, the stage sheet, the
// probe of one level or the pack, in that order of precedence. With --art-sheet and --out
// together, for example, only the sheet is made.
int main(int argc, char** argv) {
    std::vector<dw::CommandOptions::Word> words;
    // A status of 0 or more is an exit code and ends the program here; a negative one means carry
    // on with `words`.
    if (int status = commandLine().read(argc, argv, words); status >= 0) return status;
    Options options;
    std::string lineError;
    if (!parse(words, options, lineError)) return commandLine().refuse(lineError);
    if (options.art.empty()) options.art = dw::defaultArtFolder();
    if (options.art.empty()) {
        dw::Log::error("levelgen: no object drawings found beside the program; name their folder with --art DIR");
        return 1;
    }
    // Must come before ThemeCatalogue::faults(), which loads the themes from this folder on first
    // use and does not load them again.
    dw::ArtLibrary::setFolder(options.art);
    std::vector<std::string> artFaults;
    dw::ArtLibrary probe;
    for (const std::string& f : dw::ThemeCatalogue::faults()) artFaults.push_back(f);
    // Theme faults stop the run even when the drawings load well. Both kinds gather in one list,
    // so they can be put right together.
    if (!probe.load(options.art, artFaults) || !artFaults.empty()) {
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
    if (!options.stageSheet.empty()) {
        std::string error;
        if (!dw::StageSheet::write(options.stageSheet, error)) {
            dw::Log::error("levelgen: " + error);
            return 1;
        }
        return 0;
    }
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
    fs::create_directories(out / "OriginalImg", ec);
    fs::create_directories(out / "DiffrentImg", ec);
    if (ec) {
        dw::Log::error("levelgen: cannot create " + options.out + ": " + ec.message());
        return 1;
    }

    // --first shortens the run but not the pack: with --first 20 and 310 levels, 20 are made while
    // the generator is still given 310, so they match the first 20 of the full pack's difficulty
    // curve.
    int count = options.first > 0 ? std::min(options.first, options.levels) : options.levels;
    int jobs = options.jobs > 0 ? options.jobs : dw::WorkerPool::defaultThreads();
    dw::LevelGenerator generator(options.seed, options.levels);
    // Sized before the workers start, with one slot per level. Each worker writes just the slots
    // of its own index, so these lists need no lock, and the output stays in level order whichever
    // thread finishes first.
    std::vector<std::string> lines(static_cast<size_t>(count));
    std::vector<std::string> sceneLines(static_cast<size_t>(count));
    std::vector<std::string> errors(static_cast<size_t>(count));
    std::array<long, size_t(dw::ChangeType::Count)> kinds{};
    std::mutex kindsMutex;
    long circles = 0;
    dw::ProgressBar progress("levelgen", count);

    // Indices run from 0 and levels from 1. A failed level leaves its reason in `errors` and the
    // others go on, so one run shows all the failures.
    dw::WorkerPool::run(count, jobs, [&](int index) {
        int level = index + 1;
        dw::LevelPictures pictures = generator.generate(level);
        std::string error;
        if (!pictures.ok) {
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
                    // `changes` and `objects` run in parallel: entry i of each describes the same
                    // difference.
                    notes.push_back({dw::DifferencePlanner::name(pictures.changes[i]), pictures.objects[i]});
                }
                lines[size_t(index)] = dw::LevelInfoLine::format(pictures.markers, notes);
                if (!options.scenes.empty()) sceneLines[size_t(index)] = dw::SceneRecord::line(level, pictures);
                // The totals are shared by all workers, so they are added up under the lock, after
                // the slow drawing and writing are done.
                std::lock_guard lock(kindsMutex);
                for (dw::ChangeType c : pictures.changes) ++kinds[size_t(c)];
                for (const dw::Marker& m : pictures.markers) circles += m.isCircle();
            }
        }
        // Failed levels count as well, so the bar still reaches its end.
        progress.advance();
    });

    int failed = 0;
    for (const std::string& e : errors) {
        if (!e.empty()) {
            dw::Log::error("levelgen: " + e);
            ++failed;
        }
    }
    // Leaves before the scene record and LevelInfo.txt are written, though the pictures of the
    // levels that worked are already in their folders.
    if (failed) {
        progress.finish(std::to_string(failed) + " of " + std::to_string(count) + " levels failed");
        return 1;
    }

    if (!options.scenes.empty()) {
        std::ofstream file(options.scenes, std::ios::binary | std::ios::trunc);
        // Here each line ends in a newline, the last one too, unlike in LevelInfo.txt below.
        for (const std::string& line : sceneLines) file << line << '\n';
        if (!file) {
            dw::Log::error("levelgen: cannot write " + options.scenes);
            return 1;
        }
    }
    // Written last and renamed into place, so a pack with a LevelInfo is a complete pack.
    fs::path info = out / "LevelInfo.txt";
    // Lies in the same folder as the final file, so the move is a plain rename and not a copy
    // between file systems.
    fs::path partial = out / "LevelInfo.txt.partial";
    {
        // The block around the stream closes it before the rename, so its buffered text is written
        // out by then.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        for (size_t i = 0; i < lines.size(); ++i) {
            file << lines[i];
            // Puts newlines between lines only, so the file does not end with an empty line; line
            // K belongs to level K.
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

    // Box markers are not counted but worked out, taking eight markers per level: 310 levels make
    // 2480, so 1000 circles would leave 1480 boxes. The time is cut to five characters, 12.345678
    // to 12.34.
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
