#include "engine/PngDecoder.hpp"

#include <spng.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/BoundedFile.hpp"

namespace dw {

namespace {
struct SpngContext {
    explicit SpngContext(int flags = 0) : ctx(spng_ctx_new(flags)) {}
    ~SpngContext() { spng_ctx_free(ctx); }
    SpngContext(const SpngContext&) = delete;
    SpngContext& operator=(const SpngContext&) = delete;
    spng_ctx* ctx;
};
}  // namespace

std::shared_ptr<Picture> PngDecoder::decodeMemory(const uint8_t* data, size_t size, std::string& error) {
    // zlib's adler32 over the inflated pixels is a tenth of a decode; every chunk's CRC is
    // still checked (below), which catches a damaged file all the same.
    SpngContext c(SPNG_CTX_IGNORE_ADLER32);
    if (!c.ctx) {
        error = "out of memory";
        return nullptr;
    }
    spng_set_image_limits(c.ctx, maxSide, maxSide);
    spng_set_chunk_limits(c.ctx, 1 << 20, 64 << 20);
    spng_set_crc_action(c.ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    int rc = spng_set_png_buffer(c.ctx, data, size);
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(c.ctx, &ihdr);
    if (rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT) {
        error = "larger than the game's pictures (at most " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + ")";
        return nullptr;
    }
    size_t outSize = 0;
    if (rc == 0) rc = spng_decoded_image_size(c.ctx, SPNG_FMT_RGBA8, &outSize);
    if (rc != 0) {
        error = spng_strerror(rc);
        return nullptr;
    }
    // Deflate packs at most about 1032 bytes into one; a header that claims far more pixels
    // than the data could hold is refused before its buffer is allocated.
    if (outSize / 1100 > size + 65536) {
        error = "picture data too short for its size";
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = static_cast<int>(ihdr.width);
    picture->height = static_cast<int>(ihdr.height);
    picture->rgba.resize(outSize);
    rc = spng_decode_image(c.ctx, picture->rgba.data(), outSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (rc != 0) {
        error = spng_strerror(rc);
        return nullptr;
    }
    return picture;
}

std::shared_ptr<Picture> PngDecoder::decodeFile(const std::string& path, std::string& error) {
    std::string bytes;
    std::string why;
    if (!readBoundedFile(path, maxFileBytes, bytes, why)) {
        error = "cannot read the file (" + why + ")";
        return nullptr;
    }
    return decodeMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

bool PngDecoder::readSize(const std::string& path, int& width, int& height) {
    // The header sits in the first 33 bytes: signature, then the IHDR chunk.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t head[33];
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got != sizeof head) return false;
    SpngContext c;
    if (!c.ctx) return false;
    spng_set_image_limits(c.ctx, maxSide, maxSide);
    spng_set_png_buffer(c.ctx, head, sizeof head);
    spng_ihdr ihdr{};
    if (spng_get_ihdr(c.ctx, &ihdr) != 0) return false;
    width = static_cast<int>(ihdr.width);
    height = static_cast<int>(ihdr.height);
    return true;
}

}  // namespace dw
