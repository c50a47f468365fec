// dapplewick-assetgen: draws the UI sprites and synthesises the sounds.
#include "engine/CommandOptions.hpp"
#include "engine/Log.hpp"
#include "tools/assetgen/SoundSynth.hpp"
#include "tools/assetgen/SpriteFactory.hpp"
#include "tools/assetgen/WavFile.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/common/ProgressBar.hpp"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Turns a command line into image and sound files, in two modes that can be combined. The parsed
// words carry these codes, which decide which of three paths each value fills. Icons are drawn
// first and stop at the first failure, and a run that asks for nothing else ends there. Otherwise
// the sprites are rendered, written and kept in memory so that an optional sheet can be composed
// from them, and the sounds follow. In this second mode a file that fails is counted and the run
// goes on, so one bad file doesn't hide others.
enum Code { Out = 256, Sheet, Icons };

// The desktop's icon theme wants the launcher icon at several sizes; each is drawn at its own
// size from the same drawing rather than scaled from the largest.
constexpr int iconSizes[] = {64, 128, 256};

// DIR/NxN/apps/dapplewick.png for each size, laid out as the hicolor theme is.
int writeIcons(const std::string& folder) {
    namespace fs = std::filesystem;
    for (const dw::SpriteDrawing& sprite : dw::SpriteFactory::catalogue()) {
        if (sprite.name != "AppIcon") continue;
        for (int size : iconSizes) {
            // The catalogue entry is const, so the size is changed on a copy that keeps the same
            // draw callback.
            dw::SpriteDrawing sized = sprite;
            sized.width = sized.height = size;
            std::string side = std::to_string(size);
            fs::path dir = fs::path(folder) / (side + "x" + side) / "apps";
            std::error_code ec;
            fs::create_directories(dir, ec);
            cairo_surface_t* surface = dw::SpriteFactory::render(sized);
            std::string error;
            // A directory error short-circuits the write and leaves error empty, which is why the
            // message below picks between ec and error.
            bool written = !ec && dw::PngFile::writeSurface((dir / "dapplewick.png").string(), surface, true, 9, error);
            // Released before the result is tested, so the early return doesn't leak the surface.
            cairo_surface_destroy(surface);
            if (!written) {
                dw::Log::error("assetgen: icon " + side + ": " + (ec ? ec.message() : error));
                // Sizes already written stay on disk: if 128 fails, the 64 icon remains and 256 is
                // not tried.
                return 1;
            }
        }
        return 0;
    }
    dw::Log::error("assetgen: the sprite catalogue has no AppIcon");
    return 1;
}

const dw::CommandOptions& commandLine() {
    // Built on the first call and shared after that, so reading the words and refusing them use
    // the same option table.
    static const dw::CommandOptions line(
        "dapplewick-assetgen", {"--out DIR [--sheet FILE]", "--icons DIR"},
        {
            {"out", "DIR", Out, "where the sprites (Sprites/) and sounds (Sounds/) go"},
            {"sheet", "FILE", Sheet, "also draw every sprite into one overview (PNG)"},
            {"icons", "DIR", Icons, "draw the launcher icon at 64, 128 and 256 px into DIR/NxN/apps/"},
        });
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<dw::CommandOptions::Word> words;
    // A negative status means carry on; zero or above is the exit code to end with.
    if (int status = commandLine().read(argc, argv, words); status >= 0) return status;
    std::string out;
    std::string sheet;
    std::string icons;
    for (const dw::CommandOptions::Word& w : words) {
        if (w.code == Out) out = w.value;
        if (w.code == Sheet) sheet = w.value;
        if (w.code == Icons) icons = w.value;
    }
    if (!icons.empty()) {
        // With --out also given, a successful icon run falls through to the sprites and sounds.
        if (int status = writeIcons(icons); status != 0 || out.empty()) return status;
    }
    if (out.empty()) return commandLine().refuse("--out DIR or --icons DIR is required");
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(out) / "Sprites", ec);
    fs::create_directories(fs::path(out) / "Sounds", ec);
    if (ec) {
        dw::Log::error("assetgen: cannot create " + out + ": " + ec.message());
        return 1;
    }

    std::vector<dw::SpriteDrawing> sprites = dw::SpriteFactory::catalogue();
    std::vector<dw::SoundClip> sounds = dw::SoundSynth::all();
    // Counts one step per sprite and per sound, and both loops advance on failure too, so the
    // total is still reached; the sheet adds no step.
    dw::ProgressBar progress("assetgen", int(sprites.size() + sounds.size()));
    int failures = 0;
    std::vector<cairo_surface_t*> rendered;
    for (const dw::SpriteDrawing& sprite : sprites) {
        cairo_surface_t* surface = dw::SpriteFactory::render(sprite);
        std::string error;
        std::string path = (fs::path(out) / "Sprites" / (sprite.name + ".png")).string();
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            dw::Log::error("assetgen: drawing " + sprite.name +
                           " failed: " + cairo_status_to_string(cairo_surface_status(surface)));
            ++failures;
        } else if (!dw::PngFile::writeSurface(path, surface, true, 6, error)) {
            dw::Log::error("assetgen: " + error);
            ++failures;
        }
        // Failed surfaces are kept as well, so rendered matches sprites index for index when both
        // go to overview().
        rendered.push_back(surface);
        progress.advance();
    }
    if (!sheet.empty()) {
        cairo_surface_t* overview = dw::SpriteFactory::overview(sprites, rendered);
        std::string error;
        if (!dw::PngFile::writeSurface(sheet, overview, false, 3, error)) {
            dw::Log::error("assetgen: " + error);
            ++failures;
        }
        cairo_surface_destroy(overview);
    }
    // Must come after the sheet, which is drawn from these surfaces.
    for (cairo_surface_t* s : rendered) cairo_surface_destroy(s);
    for (const dw::SoundClip& clip : sounds) {
        std::string error;
        std::string path = (fs::path(out) / "Sounds" / (clip.name + ".wav")).string();
        if (!dw::WavFile::write(path, clip.samples, error)) {
            dw::Log::error("assetgen: " + error);
            ++failures;
        }
        progress.advance();
    }
    // A failed sheet counts here too, alongside sprites and sounds.
    if (failures) {
        progress.finish(std::to_string(failures) + " files failed");
        return 1;
    }
    progress.finish(std::to_string(sprites.size()) + " sprites and " + std::to_string(sounds.size()) + " sounds in " +
                    out);
    return 0;
}
