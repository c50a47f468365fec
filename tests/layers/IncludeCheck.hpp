#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace dw {

// Reads every #include of every C and C++ file under a source tree, resolves it the way the
// compiler does (quoted: the including file's folder, then the tree's root; angled: the tree's
// root, else a library), and says each edge that breaks the folder rules: one that points up
// the layers, one between two screens, and one that reaches SDL, curl, SQLite or JNI from
// outside the backend that wraps it. The build's include roots stop most of these, but only in
// the files it compiles and only for includes that do not name a path of their own; this reads
// the text, so a header nobody compiles and an "../" path are held to the same rules.
class IncludeCheck {
public:
    explicit IncludeCheck(std::filesystem::path root);

    // One line per broken edge, "file:line: reason", in file order; empty when the tree holds.
    std::vector<std::string> run();

    int filesRead() const { return filesRead_; }
    int includesRead() const { return includesRead_; }

private:
    std::string checkEdge(const std::string& from, const std::string& spelled, bool angled);

    std::filesystem::path root_;
    int filesRead_ = 0;
    int includesRead_ = 0;
};

}  // namespace dw
