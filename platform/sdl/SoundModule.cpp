/*
 * Lists where the sound module may sit and turns the entry function found there into a device the
 * caller owns, or null when no entry is found.
 */
#include "platform/sdl/SoundModule.hpp"

#include "platform/net/ModuleFile.hpp"

namespace dw {

std::vector<std::string> SoundModule::defaultPaths() {
    return ModuleFile::paths(DW_SOUND_MODULE_INSTALLED_PATH, DW_SOUND_MODULE_BUILD_PATH, DW_MODULE_BUILD_TREE);
}

std::unique_ptr<SoundDevice> SoundModule::load(const std::vector<std::string>& paths, std::string& error) {
    auto entry = reinterpret_cast<Entry>(ModuleFile::entry(paths, entryName, error));
    return entry ? std::unique_ptr<SoundDevice>(entry()) : nullptr;
}

}  // namespace dw
