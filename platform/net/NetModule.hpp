#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/WebClient.hpp"

namespace dw {

// The network module (ModuleFile): CurlWebClient with libcurl and the TLS, name-service and
// protocol libraries it brings.
class NetModule {
public:
    // The one function the module exports: a new client, which sets curl up.
    static constexpr const char* entryName = "dw_make_web_client";
    using Entry = WebClient* (*)();

    static std::vector<std::string> defaultPaths();
    // A client from the first of the paths that loads; null, with the reason in `error`.
    static std::unique_ptr<WebClient> load(const std::vector<std::string>& paths, std::string& error);
};

}  // namespace dw
