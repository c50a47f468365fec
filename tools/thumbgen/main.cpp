// dapplewick-thumbgen: the level list's small card pictures, made from a drawn level pack.
// It reads the pack's OriginalImg folder and writes Thumbs/img_original_N.png beside it (the
// picture's own name in a folder of its own); a thumbnail newer than its picture is kept.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/CommandOptions.hpp"
#include "engine/Log.hpp"
#include "tools/common/WorkerPool.hpp"
#include "tools/thumbgen/Thumbnailer.hpp"

namespace fs = std::filesystem;

namespace {
// These codes tie the rows of the option table to the words main reads back; Divisor follows Pack,
// so it is 257.
enum Code { Pack = 256, Divisor };

const dw::CommandOptions& commandLine() {
    // Built on the first call and kept, so main's parsing and its later refusals use the same
    // table.
    static const dw::CommandOptions line(
        "dapplewick-thumbgen", {"--pack DIR [--divisor 4]"},
        {
            {"pack", "DIR", Pack, "a drawn level pack (DIR/OriginalImg/img_original_N.png)"},
            {"divisor", "N", Divisor, "each side of a thumbnail is its picture's divided by N (1 to 64, default 4)"},
        });
    return line;
}

// "img_original_12.png" -> "12"; "" for any other name.
std::string levelNumber(const std::string& file) {
    const std::string prefix = "img_original_", suffix = ".png";
    // The length test must come first: a name shorter than the suffix would wrap the unsigned
    // position given to compare. With 13 and 4 characters, "img_original_.png" (17) is refused, as
    // no number is left between them.
    if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    std::string n = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    // Digits stay as text, so "007" keeps its zeros and the thumbnail's name matches the
    // picture's; "12b" gives "".
    return n.find_first_not_of("0123456789") == std::string::npos ? n : std::string();
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<dw::CommandOptions::Word> words;
    // A negative status means carry on; zero or more is the exit code.
    if (int status = commandLine().read(argc, argv, words); status >= 0) return status;
    std::string pack;
    int divisor = 4;
    // A repeated option overwrites the earlier one, so the last wins.
    for (const dw::CommandOptions::Word& w : words) {
        long long number = 0;
        if (w.code == Pack) pack = w.value;
        if (w.code != Divisor) continue;
        if (!dw::CommandOptions::readWhole(w.value, 1, 64, number))
            return commandLine().refuse(commandLine().badValue(Divisor, "a whole number from 1 to 64", w.value));
        divisor = int(number);
    }
    if (pack.empty()) return commandLine().refuse("--pack DIR is required");
    fs::path originals = fs::path(pack) / "OriginalImg", thumbs = fs::path(pack) / "Thumbs";
    std::error_code ec;
    fs::create_directories(thumbs, ec);
    if (ec) {
        dw::Log::error("thumbgen: cannot make " + thumbs.string() + ": " + ec.message());
        return 1;
    }
    struct Job {
        fs::path from, to;
    };
    std::vector<Job> jobs;
    // If the folder can't be opened, the iterator equals the end and the loop is skipped; ec is
    // tested after it.
    for (auto& entry : fs::directory_iterator(originals, ec)) {
        std::string n = levelNumber(entry.path().filename().string());
        if (n.empty()) continue;
        fs::path to = thumbs / ("img_original_" + n + ".png");
        std::error_code timeError;
        // Equal times count as up to date.
        if (fs::exists(to, timeError) &&
            fs::last_write_time(to, timeError) >= fs::last_write_time(entry.path(), timeError) && !timeError)
            continue;
        jobs.push_back({entry.path(), to});
    }
    if (ec) {
        dw::Log::error("thumbgen: cannot read " + originals.string() + ": " + ec.message());
        return 1;
    }
    // One slot per job, sized before the workers start, so each writes its own without a lock. An
    // empty slot means success.
    std::vector<std::string> errors(jobs.size());
    dw::WorkerPool::run(static_cast<int>(jobs.size()), dw::WorkerPool::defaultThreads(), [&](int i) {
        // Written under a temporary name and moved: an interrupted build leaves no half file.
        fs::path partial = jobs[i].to;
        // Appends to the file name without a separator, giving "img_original_12.png.partial" in
        // the same folder, so the rename needn't cross file systems.
        partial += ".partial";
        if (!dw::Thumbnailer::makeFile(jobs[i].from.string(), partial.string(), divisor, errors[i])) return;
        std::error_code moveError;
        // Replaces an older thumbnail; until here that one is untouched.
        fs::rename(partial, jobs[i].to, moveError);
        if (moveError) errors[i] = moveError.message();
    });
    int failed = 0;
    // Reads the slots unlocked, so it relies on run having finished every job.
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (errors[i].empty()) continue;
        dw::Log::error("thumbgen: " + jobs[i].from.string() + ": " + errors[i]);
        ++failed;
    }
    // Kept thumbnails are not jobs and aren't counted: 10 jobs with 2 failures print 8 made, 2
    // failed, and exit with 1.
    std::printf("thumbgen: %zu thumbnails made, %d failed\n", jobs.size() - size_t(failed), failed);
    return failed == 0 ? 0 : 1;
}
