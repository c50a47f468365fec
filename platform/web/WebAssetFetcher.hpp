#pragma once
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/AssetFetcher.hpp"

namespace dw {

// Brings the level pictures from the web server into the page's file system the first time
// the game wants each one, so the first screen needs only what it shows. The build lists
// every such file with its picture size (`listFile`, one "NAME WIDTH HEIGHT" a line); each
// is fetched from `urlBase` + NAME (a file that is not a picture is listed by its name alone) and written to `folder` +
// NAME, where the resource lookup then finds it as it finds any other file. With `waitForFiles` each fetch is finished
// before request() returns (a scenario on the virtual clock); otherwise the page never waits.
class WebAssetFetcher : public AssetFetcher {
public:
    static constexpr const char* listName = "remote-files.txt";

    WebAssetFetcher(const std::string& listFile, std::string urlBase, std::string folder, bool waitForFiles = false);

    bool brings(const std::string& file, int& width, int& height) const override;
    State request(const std::string& file, std::string& error) override;
    int pending() const override;
    bool screenFilesHere() const override;

    size_t listed() const { return sizes_.size(); }

private:
    std::string urlBase_;
    std::string folder_;
    bool waitForFiles_;
    std::unordered_map<std::string, std::pair<int, int>> sizes_;
};

}  // namespace dw
