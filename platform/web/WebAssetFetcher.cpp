#include "platform/web/WebAssetFetcher.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.hpp"

namespace dw {

namespace {

// The page's side (its start-up script) fetches, retries and forgets the files.
// 0: never asked for (or forgotten), 1: on its way, 2: here, 3: the last try failed.
EM_JS(int, dwAssetState, (const char* path), {
    var a = Module.dwAssets;
    var s = a && a.state[UTF8ToString(path)];
    return s || 0;
});

EM_JS(void, dwAssetFetch, (const char* url, const char* path),
      { Module.dwAssets.fetch(UTF8ToString(url), UTF8ToString(path)); });

// A file here was asked for again: the last one the page forgets.
EM_JS(void, dwAssetTouch, (const char* path), { Module.dwAssets.touch(UTF8ToString(path)); });

// The same, waiting for the file: only for runs on a virtual clock, where a frame must see
// what the one before it asked for (as a headless run waits for its decodes).
EM_JS(void, dwAssetFetchNow, (const char* url, const char* path), {
    var a = Module.dwAssets;
    var file = UTF8ToString(path);
    try {
        var xhr = new XMLHttpRequest();
        xhr.open("GET", UTF8ToString(url), false);
        xhr.overrideMimeType("text/plain; charset=x-user-defined");
        xhr.send(null);
        if (xhr.status != 200) throw "HTTP " + xhr.status;
        var text = xhr.responseText;
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
        FS.mkdirTree(file.substring(0, file.lastIndexOf("/")));
        FS.writeFile(file, bytes);
        a.state[file] = 2;
    } catch (e) {
        a.state[file] = 3;
        a.errors[file] = String((e && e.message) || e);
    }
});

EM_JS(char*, dwAssetError, (const char* path), {
    var text = (Module.dwAssets && Module.dwAssets.errors[UTF8ToString(path)]) || "unknown";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, dwAssetsPending, (), { return Module.dwAssets ? Module.dwAssets.pending : 0; });

// The second data file of the page (the other screens' files): 2 once unpacked.
EM_JS(int, dwLaterState, (), { return Module.dwLater ? Module.dwLater.state : 2; });

}  // namespace

WebAssetFetcher::WebAssetFetcher(const std::string& listFile, std::string urlBase, std::string folder,
                                 bool waitForFiles)
    : urlBase_(std::move(urlBase)), folder_(std::move(folder)), waitForFiles_(waitForFiles) {
    std::ifstream in(listFile);
    if (!in) {
        Log::error("web assets: the list " + listFile + " is missing; level pictures will not load");
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        int width = 0, height = 0;
        if (!(fields >> name)) continue;
        // A file that is not a picture (the full typeface) is listed without a size.
        if (fields >> width >> height) {
            if (width > 0 && height > 0) sizes_[name] = {width, height};
        } else {
            sizes_[name] = {0, 0};
        }
    }
}

bool WebAssetFetcher::brings(const std::string& file, int& width, int& height) const {
    auto it = sizes_.find(file);
    if (it == sizes_.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

AssetFetcher::State WebAssetFetcher::request(const std::string& file, std::string& error) {
    std::string path = folder_ + file;
    switch (dwAssetState(path.c_str())) {
        case 0:
            if (!waitForFiles_) {
                dwAssetFetch((urlBase_ + file).c_str(), path.c_str());
                return State::Coming;
            }
            dwAssetFetchNow((urlBase_ + file).c_str(), path.c_str());
            return request(file, error);
        case 1:
            return State::Coming;
        case 2:
            dwAssetTouch(path.c_str());
            return State::Here;
        default:
            break;
    }
    char* text = dwAssetError(path.c_str());
    error = "not fetched from " + urlBase_ + file + " (" + text + ")";
    std::free(text);
    return State::Failed;
}

int WebAssetFetcher::pending() const { return dwAssetsPending(); }

bool WebAssetFetcher::screenFilesHere() const { return dwLaterState() == 2; }

}  // namespace dw
