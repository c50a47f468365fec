#pragma once

namespace dw {

// The settings switches as the home screen last set them (true: on). The gameplay reads
// isvibrate before vibrating; the volumes follow the saved keys, not these.
struct Glob {
    static inline bool isvibrate = true;
    static inline bool isvolume = true;
    static inline bool ismusic = true;
};

}  // namespace dw
