#include "engine/PrivateFolder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace dw {

bool makePrivateFolders(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no folder was named";
        return false;
    }
    // Every prefix that ends at a slash, then the whole path: the missing ones are made from
    // the top down.
    std::vector<std::string> chain;
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        chain.push_back(path.substr(0, slash));
    chain.push_back(path);
    std::string firstFailure;
    for (const std::string& folder : chain) {
        if (folder.empty() || folder.back() == '/') continue;
        if (::mkdir(folder.c_str(), 0700) == 0) {
            // The umask can only take bits away; one that takes the owner's leaves a folder
            // the game itself could not use.
            ::chmod(folder.c_str(), 0700);
        } else if (errno != EEXIST && firstFailure.empty()) {
            firstFailure = "cannot make " + folder + " (" + std::strerror(errno) + ")";
        }
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = firstFailure.empty() ? path + " is not a folder" : firstFailure;
        return false;
    }
    return true;
}

}  // namespace dw
