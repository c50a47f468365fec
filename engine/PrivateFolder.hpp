#pragma once
#include <string>

namespace dw {

// Makes `path` and every missing folder above it, each one readable and writable by its owner
// only (0700) whatever the process's umask: the player's progress and log are nobody else's.
// Folders that exist already keep their mode. False, with the reason in `error`, when the
// last one is still not a folder afterwards.
bool makePrivateFolders(const std::string& path, std::string& error);

}  // namespace dw
