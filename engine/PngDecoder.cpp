#include "engine/PngDecoder.hpp"

#include <spng.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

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

void swapRow(uint8_t* row, int width) {
    for (int x = 0; x < width; ++x) std::swap(row[4 * x], row[4 * x + 2]);
}

// A context over a PNG in memory, its header read and checked; false (and why) when unusable.
bool openPng(SpngContext& c, const uint8_t* data, size_t size, spng_ihdr& ihdr, size_t& outSize, std::string& error) {
    if (!c.ctx) {
        error = "out of memory";
        return false;
    }
    spng_set_image_limits(c.ctx, PngDecoder::maxSide, PngDecoder::maxSide);
    spng_set_chunk_limits(c.ctx, 1 << 20, 64 << 20);
    spng_set_crc_action(c.ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    int rc = spng_set_png_buffer(c.ctx, data, size);
    if (rc == 0) rc = spng_get_ihdr(c.ctx, &ihdr);
    if (rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT) {
        error = "larger than the game's pictures (at most " + std::to_string(PngDecoder::maxSide) + " x " +
                std::to_string(PngDecoder::maxSide) + ")";
        return false;
    }
    if (rc == 0) rc = spng_decoded_image_size(c.ctx, SPNG_FMT_RGBA8, &outSize);
    if (rc != 0) {
        error = spng_strerror(rc);
        return false;
    }
    // Deflate packs at most about 1032 bytes into one; a header that claims far more pixels
    // than the data could hold is refused before its buffer is allocated.
    if (outSize / 1100 > size + 65536) {
        error = "picture data too short for its size";
        return false;
    }
    return true;
}

// Row by row into `rows`, `pitch` bytes apart, each row swapped while it is in the cache
// when BGRA is asked for; an interlaced picture comes whole first.
bool decodeRows(SpngContext& c, const spng_ihdr& ihdr, size_t outSize, uint8_t* rows, size_t pitch, bool bgra,
                std::string& error) {
    const int width = static_cast<int>(ihdr.width), height = static_cast<int>(ihdr.height);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (ihdr.interlace_method != 0) {
        // Interlaced rows arrive in passes, so they cannot land in place one by one: the
        // picture goes through one buffer of its own.
        std::vector<uint8_t> whole(outSize);
        int rc = spng_decode_image(c.ctx, whole.data(), outSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        if (rc != 0) {
            error = spng_strerror(rc);
            return false;
        }
        for (int y = 0; y < height; ++y) {
            uint8_t* row = rows + static_cast<size_t>(y) * pitch;
            std::copy_n(whole.data() + static_cast<size_t>(y) * rowBytes, rowBytes, row);
            if (bgra) swapRow(row, width);
        }
        return true;
    }
    if (!bgra && pitch == rowBytes) {
        // Nothing to do to the rows: the whole picture in one call.
        int rc = spng_decode_image(c.ctx, rows, outSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        if (rc != 0) error = spng_strerror(rc);
        return rc == 0;
    }
    int rc = spng_decode_image(c.ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    for (int y = 0; rc == 0 && y < height; ++y) {
        uint8_t* row = rows + static_cast<size_t>(y) * pitch;
        rc = spng_decode_row(c.ctx, row, rowBytes);
        if ((rc == 0 || rc == SPNG_EOI) && bgra) swapRow(row, width);
    }
    if (rc != 0 && rc != SPNG_EOI) {
        error = spng_strerror(rc);
        return false;
    }
    return true;
}

// The file's bytes, in a buffer each decoding thread keeps: a level start reads two files of
// a few hundred kilobytes, and fresh ones would fault their pages in every time.
bool readPng(const std::string& path, std::string& error, std::string*& bytes) {
    thread_local std::string buffer;
    bytes = &buffer;
    std::string why;
    if (readBoundedFile(path, PngDecoder::maxFileBytes, buffer, why)) return true;
    error = "cannot read the file (" + why + ")";
    return false;
}
}  // namespace

std::shared_ptr<Picture> PngDecoder::decodeMemory(const uint8_t* data, size_t size, std::string& error, bool bgra) {
    // zlib's adler32 over the inflated pixels is a tenth of a decode; every chunk's CRC is
    // still checked (openPng), which catches a damaged file all the same.
    SpngContext c(SPNG_CTX_IGNORE_ADLER32);
    spng_ihdr ihdr{};
    size_t outSize = 0;
    if (!openPng(c, data, size, ihdr, outSize, error)) return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->width = static_cast<int>(ihdr.width);
    picture->height = static_cast<int>(ihdr.height);
    picture->bgra = bgra;
    picture->rgba.resize(outSize);
    if (!decodeRows(c, ihdr, outSize, picture->rgba.data(), static_cast<size_t>(picture->width) * 4, bgra, error))
        return nullptr;
    return picture;
}

std::shared_ptr<Picture> PngDecoder::decodeFile(const std::string& path, std::string& error, bool bgra) {
    std::string* bytes = nullptr;
    if (!readPng(path, error, bytes)) return nullptr;
    return decodeMemory(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), error, bgra);
}

bool PngDecoder::decodeFileInto(const std::string& path, uint8_t* rows, int pitch, int width, int height, bool bgra,
                                std::string& error) {
    std::string* bytes = nullptr;
    if (!readPng(path, error, bytes)) return false;
    SpngContext c(SPNG_CTX_IGNORE_ADLER32);
    spng_ihdr ihdr{};
    size_t outSize = 0;
    if (!openPng(c, reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), ihdr, outSize, error)) return false;
    if (static_cast<int>(ihdr.width) != width || static_cast<int>(ihdr.height) != height || pitch < width * 4) {
        error = "picture changed its size while it was read";
        return false;
    }
    return decodeRows(c, ihdr, outSize, rows, static_cast<size_t>(pitch), bgra, error);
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
