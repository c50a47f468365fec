#pragma once
#include <string>

namespace dw {

// Writes a mono 16-bit PCM WAV file of a tone lasting `seconds`.
void writeTone(const std::string& path, double seconds);

}  // namespace dw
