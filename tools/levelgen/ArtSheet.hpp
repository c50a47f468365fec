#pragma once
#include <string>

namespace dw {

// A designer's page of every drawing in the art library: one row a kind, first as drawn,
// then once for each of its parts changed the way a difference would change it.
class ArtSheet {
public:
    static bool write(const std::string& path, std::string& error);
};

}  // namespace dw
