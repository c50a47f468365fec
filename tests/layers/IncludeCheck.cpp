#include "tests/layers/IncludeCheck.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace dw {

namespace fs = std::filesystem;

namespace {

// The folders of the tree and what each may include besides itself, as the README's layout
// draws them: app, tests and benchmarks on top; the game and the backends above the engine;
// within the game, scenes above the screens, the screens above ads, ads above progress. A
// backend sees the backends its library links. A folder missing here is an error, so a new
// one gets its rule before its first include.
struct Layer {
    std::string folder;
    std::vector<std::string> sees;  // "*": the whole tree
};

const std::vector<Layer>& layers() {
    static const std::vector<Layer> table = {
        {"engine", {}},
        {"platform/store", {"engine"}},
        {"platform/net", {"engine"}},
        {"platform/java", {"engine"}},
        {"platform/headless", {"engine", "platform/store", "platform/net", "platform/java"}},
        {"platform/sdl", {"engine", "platform/store", "platform/net", "platform/java"}},
        {"platform/web", {"engine", "platform/sdl", "platform/store", "platform/net"}},
        {"game/progress", {"engine"}},
        {"game/ads", {"engine", "game/progress"}},
        {"game/shell", {"engine", "game/progress", "game/ads"}},
        {"game/levelselect", {"engine", "game/progress", "game/ads"}},
        {"game/gameplay", {"engine", "game/progress", "game/ads"}},
        // Photo levels are made by the same code as the tool that makes them from the command line.
        {"game/photo", {"engine", "game/progress", "tools"}},
        {"game/scenes",
         {"engine", "game/progress", "game/ads", "game/shell", "game/levelselect", "game/gameplay", "game/photo"}},
        {"tools", {"engine"}},
        {"app", {"*"}},
        {"tests", {"*"}},
        {"bench", {"*"}},
    };
    return table;
}

// The outside libraries that only their backend talks to, by the headers that bring them in.
// Each backend's own tests and benchmarks may reach its library too; so may the few files
// named in `alsoIn`, each for its reason.
struct Library {
    std::string name;
    std::vector<std::string> headers;  // a spelling equal to one, or under one ending in '/'
    std::vector<std::string> ownedBy;
    std::vector<std::string> alsoIn;
};

const std::vector<Library>& libraries() {
    static const std::vector<Library> table = {
        // SDL's headers are reached as <SDL.h> (its pkg-config folder) or <SDL2/...>; the
        // browser toolchain also carries an old <SDL/...>.
        {"SDL",
         {"SDL.h", "SDL_", "SDL2/", "SDL/"},
         {"platform/sdl", "tests/sdl", "bench/sdl"},
         // The frame-cost benchmark times frames drawn into a real window.
         {"bench/game/BenchRenderer.hpp"}},
        {"curl", {"curl/"}, {"platform/net", "tests/net", "bench/net"}, {}},
        {"SQLite",
         {"sqlite3.h", "sqlite3ext.h"},
         {"platform/store", "tests/store", "bench/store"},
         // Reads the store's file behind the game's back to prove a killed game left it whole.
         {"tests/reliability/GameCrashSafetyTest.cpp"}},
        {"JNI", {"jni.h", "jni_md.h"}, {"platform/java", "tests/java", "bench/java"}, {}},
    };
    return table;
}

// Files that must break the rules: the build's own probes, which prove that the compiler
// refuses what they include.
const std::vector<std::string> deliberateBreaks = {"tests/layers/probes"};

bool under(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

const Layer* layerOf(const std::string& path) {
    const Layer* best = nullptr;
    for (const Layer& layer : layers()) {
        if (under(path, layer.folder) && (!best || layer.folder.size() > best->folder.size())) best = &layer;
    }
    return best;
}

bool matchesHeader(const std::string& spelled, const std::string& header) {
    if (header.back() == '/' || header.back() == '_') return spelled.compare(0, header.size(), header) == 0;
    return spelled == header;
}

const Library* libraryOf(const std::string& spelled) {
    for (const Library& library : libraries()) {
        for (const std::string& header : library.headers) {
            if (matchesHeader(spelled, header)) return &library;
        }
    }
    return nullptr;
}

bool isSource(const fs::path& file) {
    static const std::vector<std::string> extensions = {".cpp", ".hpp", ".h", ".c", ".cc", ".inl"};
    return std::find(extensions.begin(), extensions.end(), file.extension().string()) != extensions.end();
}

// Build trees, the version control's folder and the browser tests' packages are not the tree.
bool skippedFolder(const fs::path& folder) {
    const std::string name = folder.filename().string();
    return name == ".git" || name == "node_modules" || name.rfind("build", 0) == 0;
}

// The text between the quotes or angle brackets of an #include line, with which of the two.
bool parseInclude(const std::string& line, std::string& spelled, bool& angled) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return false;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return false;
    angled = line[at] == '<';
    const size_t end = line.find(angled ? '>' : '"', at + 1);
    if (end == std::string::npos) return false;
    spelled = line.substr(at + 1, end - at - 1);
    return true;
}

}  // namespace

IncludeCheck::IncludeCheck(fs::path root) : root_(fs::weakly_canonical(std::move(root))) {}

std::vector<std::string> IncludeCheck::run() {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && skippedFolder(it->path())) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !isSource(it->path())) continue;
        const std::string path = it->path().lexically_relative(root_).generic_string();
        const bool deliberate = std::any_of(deliberateBreaks.begin(), deliberateBreaks.end(),
                                            [&](const std::string& folder) { return under(path, folder); });
        if (!deliberate) files.push_back(path);
    }
    std::sort(files.begin(), files.end());

    std::vector<std::string> broken;
    for (const std::string& file : files) {
        ++filesRead_;
        std::ifstream in(root_ / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string spelled;
            bool angled = false;
            if (!parseInclude(line, spelled, angled)) continue;
            ++includesRead_;
            const std::string reason = checkEdge(file, spelled, angled);
            if (!reason.empty()) broken.push_back(file + ":" + std::to_string(number) + ": " + reason);
        }
    }
    return broken;
}

std::string IncludeCheck::checkEdge(const std::string& from, const std::string& spelled, bool angled) {
    const Layer* source = layerOf(from);
    if (!source) return "is in no folder of the layout, so no rule says what it may include";

    // Where the compiler finds it: a quoted name beside the including file first, then from the
    // tree's root (every library's include roots start there); outside the tree, a library.
    std::string target;
    std::error_code ec;
    const fs::path beside = (root_ / from).parent_path() / spelled;
    const fs::path fromRoot = root_ / spelled;
    if (!angled && fs::is_regular_file(beside, ec)) {
        target = fs::weakly_canonical(beside).lexically_relative(root_).generic_string();
    } else if (fs::is_regular_file(fromRoot, ec)) {
        target = fs::weakly_canonical(fromRoot).lexically_relative(root_).generic_string();
    }

    if (target.empty()) {
        const Library* library = libraryOf(spelled);
        if (!library) return "";
        const auto owns = [&](const std::string& where) { return under(from, where); };
        if (std::any_of(library->ownedBy.begin(), library->ownedBy.end(), owns) ||
            std::any_of(library->alsoIn.begin(), library->alsoIn.end(), owns)) {
            return "";
        }
        return "reaches " + library->name + " through <" + spelled + ">; only " + library->ownedBy.front() +
               " talks to " + library->name;
    }

    if (target.rfind("..", 0) == 0) return "includes " + spelled + ", which is outside the tree";
    const Layer* destination = layerOf(target);
    const std::string shown = angled ? "<" + spelled + ">" : "\"" + spelled + "\"";
    if (!destination) return "includes " + shown + " (" + target + "), which is in no folder of the layout";
    if (destination == source) return "";
    const auto& sees = source->sees;
    if (std::find(sees.begin(), sees.end(), "*") != sees.end()) return "";
    if (std::find(sees.begin(), sees.end(), destination->folder) != sees.end()) return "";
    return source->folder + " may not include " + destination->folder + ": " + shown +
           (shown.find(target) == std::string::npos ? " (" + target + ")" : "");
}

}  // namespace dw
