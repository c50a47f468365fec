/*
 * Lists where a module may lie and opens the first candidate that both loads and exports the
 * wanted function. The order of paths() is the order of preference in entry(), which gathers a
 * reason for each path that fails.
 */
#include "platform/net/ModuleFile.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "engine/InsideFolder.hpp"

namespace dw {

namespace fs = std::filesystem;

namespace {
void addReason(std::string& error, const std::string& reason) { error += (error.empty() ? "" : "; ") + reason; }
}  // namespace

std::vector<std::string> ModuleFile::paths(const std::string& installed, const std::string& built,
                                           const std::string& buildTree) {
    std::vector<std::string> paths;
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || program.empty()) return paths;
    // Folds ".." by text alone: /opt/game/bin with ../lib/m.so gives /opt/game/lib/m.so.
    paths.push_back((program / installed).lexically_normal().string());
    if (isInsideFolder(program.string(), buildTree)) paths.push_back(built);
    return paths;
}

void* ModuleFile::entry(const std::vector<std::string>& paths, const char* name, std::string& error) {
    error.clear();
    for (const std::string& path : paths) {
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            addReason(error, path + ": no such file");
            continue;
        }
        // RTLD_NOW makes a missing function show up here, as a reason to try the next path,
        // instead of at some later call.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            addReason(error, why ? std::string(why) : path + ": cannot be loaded");
            continue;
        }
        if (void* entry = dlsym(module, name)) return entry;
        addReason(error, path + ": has no " + name);
    }
    // The loop gave no reason, so the error would otherwise be empty.
    if (paths.empty()) error = "the program's folder is unknown";
    return nullptr;
}

}  // namespace dw
