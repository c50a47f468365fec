#pragma once
#include <string>

namespace dw {

// An illustrator's page of every stage's backdrop with nothing on it: one row a theme, one
// column a stage, each named, so a stage written in a theme file can be seen at once.
class StageSheet {
public:
    static bool write(const std::string& path, std::string& error);
};

}  // namespace dw
