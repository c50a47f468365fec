#pragma once

namespace dw {

// Settings of the whole process's allocator, made once by a program as it starts (the game,
// the browser's entry, a benchmark that measures the game's memory), never by a library
// part that any program may link.
class ProcessMemory {
public:
    // Picture buffers are megabytes each and short-lived: their pages go back to the system
    // when freed, while small freed buffers stay for reuse. Nothing where the C library has
    // no such settings.
    static void tuneForPictures();
};

}  // namespace dw
