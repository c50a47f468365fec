#include "engine/ProcessMemory.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace dw {

void ProcessMemory::tuneForPictures() {
#ifdef __GLIBC__
    // glibc raises its mmap threshold past a buffer's size once such a buffer is freed, after
    // which every later picture comes from the heap and its pages stay with the process when
    // freed; a fixed threshold keeps them mapped on their own, so a freed picture goes back
    // to the system at once.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // That fixed threshold also leaves glibc's heap trimming at 128 KB: every freed thumbnail
    // handed its pages back, and the next decode faulted in and zeroed fresh ones, a tenth of
    // its time. Up to 16 MB of freed small buffers now stay for reuse.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}

}  // namespace dw
