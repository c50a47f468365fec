#pragma once
#include <string>
#include <vector>

namespace dw {

// One of the program's own modules: a shared object it loads when it first wants what is in
// it (the network, the sound), not a library it links, so that no start waits for the dynamic
// loader to map and bind the libraries behind it. A module calls back into the program (the
// log), whose symbols are exported for it; it exports one entry function.
class ModuleFile {
public:
    // Where a module may be: `installed` relative to the program's folder (the installed tree's
    // lib/dapplewick), then `built` when the program runs inside `buildTree` (the programs,
    // tests and benchmarks of a build).
    static std::vector<std::string> paths(const std::string& installed, const std::string& built,
                                          const std::string& buildTree);
    // The entry function of the first of the paths that loads; null, with every path's reason
    // in `error`, when none does. A loaded module stays for the rest of the process: its code
    // and its libraries' threads may run until the end.
    static void* entry(const std::vector<std::string>& paths, const char* name, std::string& error);
};

}  // namespace dw
