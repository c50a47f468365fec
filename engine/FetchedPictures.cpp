#include "engine/FetchedPictures.hpp"

#include "engine/AssetFetcher.hpp"
#include "engine/Log.hpp"

namespace dw {

bool FetchedPictures::brings(const std::string& name, int& width, int& height) const {
    return fetcher_ && fetcher_->brings(name + ".png", width, height);
}

bool FetchedPictures::brings(const std::string& name) const {
    int width = 0, height = 0;
    return brings(name, width, height);
}

bool FetchedPictures::here(const std::string& name, int& width, int& height) {
    if (!brings(name, width, height)) return true;
    std::string error;
    switch (fetcher_->request(name + ".png", error)) {
        case AssetFetcher::State::Here:
            failed_.erase(name);
            return true;
        case AssetFetcher::State::Coming:
            failed_.erase(name);
            break;
        case AssetFetcher::State::Failed:
            // Not for good: the fetcher tries again (a network that drops comes back), and the
            // picture is drawn once it is here. Logged once per failed try.
            if (failed_.insert(name).second) Log::error("picture " + name + " could not be fetched: " + error);
            break;
    }
    return false;
}

bool FetchedPictures::arriving(const std::string& name) {
    int width = 0, height = 0;
    return !here(name, width, height) && width > 0 && height > 0;
}

bool FetchedPictures::unavailable(const std::string& name) {
    int width = 0, height = 0;
    return !here(name, width, height) && failed_.count(name) > 0;
}

int FetchedPictures::pending() const { return fetcher_ ? fetcher_->pending() : 0; }

}  // namespace dw
