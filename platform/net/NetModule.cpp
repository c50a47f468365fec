/*
 * Turns the module lookup into a web client: load() casts the address found to Entry, calls it and
 * takes ownership of the raw pointer it returns.
 */
#include "platform/net/NetModule.hpp"

#include "platform/net/ModuleFile.hpp"

namespace dw {

std::vector<std::string> NetModule::defaultPaths() {
    return ModuleFile::paths(DW_NET_MODULE_INSTALLED_PATH, DW_NET_MODULE_BUILD_PATH, DW_MODULE_BUILD_TREE);
}

std::unique_ptr<WebClient> NetModule::load(const std::vector<std::string>& paths, std::string& error) {
    auto entry = reinterpret_cast<Entry>(ModuleFile::entry(paths, entryName, error));
    return entry ? std::unique_ptr<WebClient>(entry()) : nullptr;
}

}  // namespace dw
