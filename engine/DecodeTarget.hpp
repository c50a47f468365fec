#pragma once
#include <cstdint>
#include <string>

namespace dw {

// Memory a picture can be decoded straight into, such as a renderer's texture: its pixels
// then never exist twice and nothing is copied or swapped after the decode. begin() and end()
// are called on the main thread; the decode between them may run on another.
class DecodeTarget {
public:
    virtual ~DecodeTarget() = default;
    // True when the picture of that name is held already: there is nothing to decode.
    virtual bool holds(const std::string& name) const = 0;
    // Rows for a picture of that size, `pitch` bytes apart, in BGRA byte order when bgra is
    // set, else RGBA; null when there are none (the picture then decodes the ordinary way).
    virtual uint8_t* begin(const std::string& name, int width, int height, int& pitch, bool& bgra) = 0;
    // Rows as begin() gives them, for a picture decoded ahead of need, only where the target
    // can spare them: never those of a picture on screen now, and no more memory than it keeps
    // for such pictures anyway; null when it has none (the picture is then decoded into the
    // resource cache instead).
    virtual uint8_t* beginAhead(const std::string& name, int width, int height, int& pitch, bool& bgra) = 0;
    // The decode into begin()'s or beginAhead()'s rows ended; a failed one gives the rows up.
    virtual void end(const std::string& name, bool ok) = 0;
};

}  // namespace dw
