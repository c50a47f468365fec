// dapplewick-photolevel: makes a level of eight differences from a photo and writes it as a
// pack of one level, which the level checker then judges by the pack's own rules.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/CommandOptions.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/levelcheck/PackChecker.hpp"
#include "tools/photolevel/PhotoDecoder.hpp"
#include "tools/photolevel/PhotoLevelMaker.hpp"
#include "tools/photolevel/PhotoPack.hpp"

namespace {
enum Code { Seed = 256 };

// Built on the first call and then shared, so that parsing and the later refusals speak from the
// same option table.
const dw::CommandOptions& commandLine() {
    static const dw::CommandOptions line(
        "dapplewick-photolevel", {"PHOTO OUTDIR [--seed N]"},
        {
            {"seed", "N", Seed, "chooses among the changes a photo allows (a whole number, default 1)"},
        },
        2);
    return line;
}
}  // namespace

// Runs decode, make, write and check in that order, each stage depending on the one before.
// Messages about failures in these stages go to stderr with exit status 1; 0 is returned at the
// end only if the checker listed no faults.
int main(int argc, char** argv) {
    std::vector<dw::CommandOptions::Word> words;
    // A status of 0 or more ends the program with that status; a negative one means there are
    // words to work through.
    if (int status = commandLine().read(argc, argv, words); status >= 0) return status;
    std::vector<std::string> paths;
    unsigned long long seed = 1;
    for (const dw::CommandOptions::Word& w : words) {
        long long number = 0;
        if (w.code == dw::CommandOptions::Positional) paths.push_back(w.value);
        if (w.code != Seed) continue;
        // The upper bound of 2^62 fits a signed 64-bit number, and the lower bound of 0 lets the
        // cast below keep the value. If the option is repeated, the last one wins.
        if (!dw::CommandOptions::readWhole(w.value, 0, (1LL << 62), number))
            return commandLine().refuse(commandLine().badValue(Seed, "a whole number from 0", w.value));
        seed = static_cast<unsigned long long>(number);
    }
    if (paths.size() != 2) return commandLine().refuse("a photo and an output folder are required");

    dw::PackGeometry geometry;
    dw::RgbaImage photo;
    std::string error;
    if (!dw::PhotoDecoder::decodeFile(paths[0], photo, error, geometry.width(), geometry.height())) {
        std::fprintf(stderr, "photolevel: %s\n", error.c_str());
        return 1;
    }
    dw::PhotoLevel level;
    // On a refusal `error` receives the maker's reason, and nothing has been written to the output
    // folder yet.
    if (!dw::PhotoLevelMaker::make(photo, seed, level, error)) {
        std::fprintf(stderr, "photolevel: %s: %s\n", paths[0].c_str(), error.c_str());
        return 1;
    }
    if (!dw::PhotoPack::write(paths[1], level, error)) {
        std::fprintf(stderr, "photolevel: %s\n", error.c_str());
        return 1;
    }
    // The pack's own judge has the last word: a level it refuses is reported, not shipped.
    dw::PackChecker checker(paths[1]);
    std::vector<std::string> faults;
    // The level itself is checked only if its info could be loaded; both steps gather into one
    // list, so all their faults are reported together.
    if (checker.loadInfo(faults)) {
        std::vector<std::string> level1 = checker.checkLevel(1);
        faults.insert(faults.end(), level1.begin(), level1.end());
    }
    for (const std::string& f : faults) std::fprintf(stderr, "photolevel: %s\n", f.c_str());
    // The pack's files stay in the folder even then; the exit status is what tells a calling
    // script not to use them.
    if (!faults.empty()) return 1;
    std::printf("photolevel: %s: eight differences (", paths[1].c_str());
    for (size_t i = 0; i < level.changes.size(); ++i) std::printf("%s%s", i ? ", " : "", level.changes[i].kind.c_str());
    std::printf(")\n");
    return 0;
}
