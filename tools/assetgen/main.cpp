// dapplewick-assetgen: draws the UI sprites and synthesises the sounds.
#include "engine/CommandOptions.hpp"
#include "engine/Log.hpp"
#include "tools/assetgen/SoundSynth.hpp"
#include "tools/assetgen/SpriteFactory.hpp"
#include "tools/assetgen/WavFile.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/common/ProgressBar.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

enum Code { Out = 256, Sheet };

const dw::CommandOptions& commandLine() {
    static const dw::CommandOptions line(
        "dapplewick-assetgen", {"--out DIR [--sheet FILE]"},
        {
            {"out", "DIR", Out, "where the sprites (Sprites/) and sounds (Sounds/) go"},
            {"sheet", "FILE", Sheet, "also draw every sprite into one overview (PNG)"},
        });
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<dw::CommandOptions::Word> words;
    if (int status = commandLine().read(argc, argv, words); status >= 0) return status;
    std::string out;
    std::string sheet;
    for (const dw::CommandOptions::Word& w : words) {
        if (w.code == Out) out = w.value;
        if (w.code == Sheet) sheet = w.value;
    }
    if (out.empty()) {
        std::fprintf(stderr, "%s\n", commandLine().refusal("--out DIR is required").c_str());
        return 2;
    }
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
    if (failures) {
        progress.finish(std::to_string(failures) + " files failed");
        return 1;
    }
    progress.finish(std::to_string(sprites.size()) + " sprites and " + std::to_string(sounds.size()) + " sounds in " +
                    out);
    return 0;
}
