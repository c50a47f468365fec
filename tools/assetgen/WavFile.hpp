#pragma once
#include <string>
#include <vector>

namespace dw {

// Mono 16-bit PCM WAV files.
class WavFile {
public:
    static constexpr int sampleRate = 44100;

    // Samples in -1..1; values beyond are clipped.
    static bool write(const std::string& path, const std::vector<double>& samples, std::string& error);
    // Reads back what write() produces (and any mono 16-bit PCM file), for checks and tests.
    static bool read(const std::string& path, std::vector<double>& samples, int& rate, std::string& error);
};

}  // namespace dw
