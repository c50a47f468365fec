/*
 * Writes a level to disk as two PNG pictures and a line of text. Each file is written in full
 * under a ".partial" name beside its target and then renamed, and the first failure ends the work
 * with its message in `error`. The text goes last, so by the time it appears both pictures are in
 * place.
 */
#include "tools/photolevel/PhotoPack.hpp"

#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/PngFile.hpp"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace dw {

namespace {

bool writePicture(const fs::path& path, const RgbaImage& image, std::string& error) {
    std::vector<uint8_t> rgb(size_t(image.width) * image.height * 3);
    // The PNG holds three channels, so the alpha byte of each pixel is dropped.
    for (size_t i = 0, n = size_t(image.width) * image.height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = image.pixels[i * 4 + c];
    fs::path partial = path;
    partial += ".partial";
    if (!PngFile::writeRgb(partial.string(), image.width, image.height, rgb.data(), 6, error)) return false;
    std::error_code ec;
    fs::rename(partial, path, ec);
    if (ec) error = "cannot move " + partial.string() + " into place: " + ec.message();
    return !ec;
}

}  // namespace

bool PhotoPack::write(const std::string& dir, const PhotoLevel& level, std::string& error) {
    std::error_code ec;
    for (const char* folder : {"OriginalImg", "DiffrentImg"}) {
        fs::create_directories(fs::path(dir) / folder, ec);
        if (ec) {
            error = "cannot make " + (fs::path(dir) / folder).string() + ": " + ec.message();
            return false;
        }
    }
    if (!writePicture(fs::path(dir) / "OriginalImg" / "img_original_1.png", level.original, error)) return false;
    if (!writePicture(fs::path(dir) / "DiffrentImg" / "img_different_1.png", level.different, error)) return false;
    fs::path info = fs::path(dir) / "LevelInfo.txt";
    fs::path partial = info;
    partial += ".partial";
    {
        // The inner block closes the stream before the rename, which Windows may refuse for an
        // open file. Binary mode keeps the formatted bytes as they are.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << LevelInfoLine::format(level.markers, level.changes);
        // Flushing here brings out write errors, such as a full disk, that the destructor would
        // swallow.
        if (!out.flush()) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    fs::rename(partial, info, ec);
    if (ec) {
        error = "cannot move " + partial.string() + " into place: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace dw
