#pragma once
#include <string>

namespace dw {

// A message a Java component sent to the game. The engine delivers `method` (with
// `argument`) to the node named `target`, on the main thread between frames.
struct JavaMessage {
    std::string target;
    std::string method;
    std::string argument;

    friend bool operator==(const JavaMessage&, const JavaMessage&) = default;
};

}  // namespace dw
