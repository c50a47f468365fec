#pragma once
#include <string>

namespace dw {

// A fresh folder under the system temp directory (or under `parent`), its name starting with
// `prefix`, removed with everything in it at the end. Throws when none can be made.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "dw-test", const std::string& parent = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace dw
