#include "platform/sdl/SoundModule.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/sdl/SdlDevice.hpp"

namespace dw {

namespace {
// True when the folder lies inside the build tree this program was built in.
bool insideBuildTree(const std::string& folder) {
    std::error_code ec;
    auto tree = std::filesystem::weakly_canonical(DW_SOUND_MODULE_BUILD_TREE, ec);
    auto here = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    auto [treeEnd, hereAt] = std::mismatch(tree.begin(), tree.end(), here.begin(), here.end());
    return treeEnd == tree.end();
}
}  // namespace

std::vector<std::string> SoundModule::defaultPaths() {
    std::vector<std::string> paths;
    std::string program = SdlDevice::programFolder();
    if (program.empty()) return paths;
    paths.push_back(std::filesystem::path(program + DW_SOUND_MODULE_INSTALLED_PATH).lexically_normal().string());
    // Programs, tests and benchmarks run inside the tree they were built in.
    if (insideBuildTree(program)) paths.emplace_back(DW_SOUND_MODULE_BUILD_PATH);
    return paths;
}

std::unique_ptr<SoundDevice> SoundModule::load(const std::vector<std::string>& paths, std::string& error) {
    error.clear();
    for (const std::string& path : paths) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            error += (error.empty() ? "" : "; ") + path + ": no such file";
            continue;
        }
        // Never closed: the device's code and SDL_mixer's threads live in it until the end.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            error += (error.empty() ? "" : "; ") + (why ? std::string(why) : path + ": cannot be loaded");
            continue;
        }
        auto entry = reinterpret_cast<Entry>(dlsym(module, entryName));
        if (!entry) {
            error += (error.empty() ? "" : "; ") + path + ": has no " + entryName;
            continue;
        }
        return std::unique_ptr<SoundDevice>(entry());
    }
    if (paths.empty()) error = "nowhere to look for it";
    return nullptr;
}

}  // namespace dw
