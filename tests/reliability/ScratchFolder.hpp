#pragma once
#include <string>

namespace dw {

// A fresh folder under the system's temporary folder, removed with everything in it when
// this goes. Empty path when none could be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "dw-reliability");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace dw
