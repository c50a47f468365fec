/*
 * Builds a whole WAV file in memory before writing it, and reads one back by walking its chunks.
 * The put and get helpers move bytes by shifting, so the little-endian layout doesn't depend on
 * the machine. Writing and reading share the scale 32767, so a round trip changes an in-range
 * sample only by rounding.
 */
#include "tools/assetgen/WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace dw {

namespace {

void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

uint32_t get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    // The cast stops a byte above 0x7f from being sign-extended. The caller must have checked that
    // four bytes are there.
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}

uint16_t get16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

}  // namespace

bool WavFile::write(const std::string& path, const std::vector<double>& samples, std::string& error) {
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts all that follows this field: three samples make 6 data bytes, so 42 here in a file of
    // 50.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, sampleRate);
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (double s : samples) {
        // The scale is symmetric, so -1 becomes -32767 and -32768 is never written.
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put16(out, uint16_t(int16_t(v)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WavFile::read(const std::string& path, std::vector<double>& samples, int& rate, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::string s((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        error = path + " is not a RIFF WAVE file";
        return false;
    }
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= s.size()) {
        std::string id = s.substr(at, 4);
        uint32_t size = get32(s, at + 4);
        size_t body = at + 8;
        // A chunk that claims more bytes than remain ends the walk, and the read fails below.
        if (body + size > s.size()) break;
        if (id == "fmt " && size >= 16) {
            if (get16(s, body) != 1 || get16(s, body + 2) != 1 || get16(s, body + 14) != 16) {
                error = path + " is not mono 16-bit PCM";
                return false;
            }
            rate = int(get32(s, body + 4));
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(get16(s, body + 2 * i)) / 32767.0;
            return true;
        }
        // Chunks start at even offsets, so a body of 5 bytes is followed by one padding byte.
        at = body + size + (size & 1);
    }
    error = path + " has no format and data chunks";
    return false;
}

}  // namespace dw
