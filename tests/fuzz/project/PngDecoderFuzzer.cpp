// Pictures come from the asset folders, which a modified install can replace: a broken PNG
// must give an error, never a crash, an overrun or a leak, and a decoded one must hold exactly
// width x height RGBA pixels inside the size limit.
#include <spng.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/PngDecoder.hpp"

namespace {

void require(bool ok, const char* promise) {
    if (ok) return;
    std::fprintf(stderr, "PNG decoder broke its promise: %s\n", promise);
    std::abort();
}

// libspng comes from the system without coverage instrumentation, so libFuzzer cannot see which
// of its paths an input takes and would keep only inputs that change our few lines. These
// counters tell it what the input holds (the header fields, each chunk type) and how decoding
// ended (each libspng error), so an input that reaches a new pair of the two is kept.
constexpr int headerSlots = 6 * 6 * 3;  // colour type x bit depth x interlace method
constexpr const char* chunkTypes[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "tEXt",
                                      "zTXt", "iTXt", "bKGD", "hIST", "pHYs", "sPLT", "tIME", "oFFs", "eXIf", "sBIT"};
constexpr int chunkSlots = sizeof chunkTypes / sizeof chunkTypes[0] + 1;  // the last is any other type
constexpr int featureSlots = headerSlots + chunkSlots;
constexpr int firstCode = SPNG_IO_ERROR;
constexpr int outcomeSlots = SPNG_ENOTFINAL - firstCode + 2;  // every libspng code, then any other error

[[gnu::used]] __attribute__((section("__libfuzzer_extra_counters"))) uint8_t counters[outcomeSlots][featureSlots];

int indexOf(int value, std::initializer_list<int> known) {
    int i = 0;
    for (int k : known) {
        if (value == k) return i;
        ++i;
    }
    return i;
}

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int chunkSlot(const uint8_t* type) {
    for (int i = 0; i < chunkSlots - 1; ++i)
        if (std::memcmp(type, chunkTypes[i], 4) == 0) return headerSlots + i;
    return headerSlots + chunkSlots - 1;
}

int outcomeSlot(const std::string& error) {
    if (error.empty()) return SPNG_OK - firstCode;
    for (int code = firstCode; code <= SPNG_ENOTFINAL; ++code)
        if (error == spng_strerror(code)) return code - firstCode;
    return outcomeSlots - 1;
}

void mark(int outcome, int feature) {
    uint8_t& c = counters[outcome][feature];
    if (c < 255) ++c;
}

// Walks the chunks after the signature as far as they lie inside the input.
void markFeatures(const uint8_t* data, size_t size, int outcome) {
    size_t at = 8;
    bool first = true;
    while (at + 8 <= size) {
        uint32_t length = bigEndian(data + at);
        const uint8_t* type = data + at + 4;
        mark(outcome, chunkSlot(type));
        if (first && std::memcmp(type, "IHDR", 4) == 0 && at + 8 + 13 <= size) {
            const uint8_t* h = data + at + 8;
            int colour = indexOf(h[9], {0, 2, 3, 4, 6});
            int depth = indexOf(h[8], {1, 2, 4, 8, 16});
            int interlace = indexOf(h[12], {0, 1});
            mark(outcome, (colour * 6 + depth) * 3 + interlace);
        }
        first = false;
        if (length > size - at - 8) break;
        at += 12 + size_t(length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto picture = dw::PngDecoder::decodeMemory(data, size, error);
    if (!picture) {
        require(!error.empty(), "a failed decode says why");
    } else {
        require(error.empty(), "a decoded picture comes without an error");
        require(picture->width >= 1 && picture->width <= dw::PngDecoder::maxSide, "width inside the limit");
        require(picture->height >= 1 && picture->height <= dw::PngDecoder::maxSide, "height inside the limit");
        require(picture->bytes() == size_t(picture->width) * size_t(picture->height) * 4, "four bytes a pixel");
    }
    markFeatures(data, size, outcomeSlot(error));
    return 0;
}
