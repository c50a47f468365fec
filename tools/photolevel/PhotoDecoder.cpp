/*
 * Recognises a photo's format from its first bytes, decodes it to packed RGBA and turns it
 * upright. A file is read whole into memory and handed to the byte-based entry point, which picks
 * one decoder by signature. Each decoder reads the header first, checks the dimensions, sizes the
 * pixel buffer, decodes, and then passes the result through the shared EXIF steps. The output
 * image is assigned as a decoder's last step, so a failed call leaves it as it was and sets the
 * error text instead.
 */
#include "tools/photolevel/PhotoDecoder.hpp"

#include <libexif/exif-data.h>
#include <spng.h>
#include <turbojpeg.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace dw {

namespace {

// The length comes from strlen, so a signature passed here must not contain a zero byte. The size
// test runs first and keeps memcmp inside the buffer, so empty or short input simply does not
// match.
bool startsWith(const std::vector<uint8_t>& b, const char* magic, size_t at = 0) {
    size_t n = std::strlen(magic);
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

// True means refuse, with the reason in error. The limit itself still passes: 12000x10000 is
// exactly 120,000,000 pixels and is accepted, 12001x10000 is not.
bool tooLarge(long width, long height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the photo has no pixels";
        return true;
    }
    if (width * height > PhotoDecoder::maxPixels) {
        error = "the photo is too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return true;
    }
    return false;
}

bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The EXIF block of a JPEG: the APP1 segment that starts with "Exif\0\0".
std::vector<uint8_t> jpegExif(const std::vector<uint8_t>& b) {
    // Skips the two-byte start-of-image marker, which has no length field.
    size_t i = 2;
    while (i + 4 <= b.size() && b[i] == 0xff) {
        uint8_t marker = b[i + 1];
        if (marker == 0xda || marker == 0xd9) break;  // the image data: no more headers
        // The big-endian length counts its own two bytes but not the two marker bytes. A segment
        // at 2 with length 16 therefore ends at 2 + 2 + 16 = 20, where the next marker is
        // expected.
        size_t length = size_t(b[i + 2]) << 8 | b[i + 3];
        // A length below 2 cannot even cover its own field, and one running past the buffer would
        // make the copy below read outside it. Either ends the search with no EXIF.
        if (length < 2 || i + 2 + length > b.size()) break;
        // Eight is the two length bytes plus the six-byte head, so the comparison stays within the
        // segment. The returned block keeps that head.
        if (marker == 0xe1 && length >= 8 && std::memcmp(&b[i + 4], "Exif\0\0", 6) == 0)
            return {b.begin() + long(i + 4), b.begin() + long(i + 2 + length)};
        i += 2 + length;
    }
    return {};
}

bool decodeJpeg(const std::vector<uint8_t>& bytes, RgbaImage& out, std::string& error, int needW, int needH) {
    // The handle is released by tjDestroy on every return path, including the early failures.
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    if (!tj) {
        error = "the JPEG decoder could not start";
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colourspace) != 0) {
        error = std::string("not a JPEG photo we can read: ") + tjGetErrorStr2(tj.get());
        return false;
    }
    if (tooLarge(width, height, error)) return false;
    std::vector<uint8_t> exif = jpegExif(bytes);
    int orientation = PhotoDecoder::orientationOf(exif.data(), exif.size());
    // The caller's size is for the upright picture, but scaling happens on the pixels as stored.
    // With orientation 6, a need of 1080x1920 becomes 1920x1080 here.
    if (swapsSides(orientation)) std::swap(needW, needH);
    // The smallest of the decoder's scales that still covers what the caller needs.
    int count = 0;
    tjscalingfactor* factors = tjGetScalingFactors(&count);
    int outW = width, outH = height;
    // Starts from full size and accepts strictly smaller results, so enlarging factors are never
    // taken and a photo smaller than the need stays as it is. For 8000x6000 and a need of
    // 1920x1080, 1/4 gives 2000x1500 and wins, while 1/8 gives 1000x750 and fails to cover. A zero
    // in either need skips the loop.
    for (int i = 0; i < count && needW > 0 && needH > 0; ++i) {
        int w = TJSCALED(width, factors[i]);
        int h = TJSCALED(height, factors[i]);
        if (w >= needW && h >= needH && w * long(h) < outW * long(outH)) {
            outW = w;
            outH = h;
        }
    }
    RgbaImage decoded;
    decoded.width = outW;
    decoded.height = outH;
    decoded.pixels.resize(size_t(outW) * outH * 4);
    // The pitch of 0 means rows without padding, matching the buffer size. A nonzero result also
    // covers warnings, such as data that ends early; only a fatal error rejects the photo,
    // otherwise what was decoded is kept.
    if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), decoded.pixels.data(), outW, 0,
                      outH, TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0 &&
        tjGetErrorCode(tj.get()) == TJERR_FATAL) {
        error = std::string("the JPEG photo is broken: ") + tjGetErrorStr2(tj.get());
        return false;
    }
    out = PhotoDecoder::orient(decoded, orientation);
    return true;
}

bool decodePng(const std::vector<uint8_t>& bytes, RgbaImage& out, std::string& error) {
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        error = "the PNG decoder could not start";
        return false;
    }
    // These limits must be set before the header is read, as the library applies them while
    // parsing. They cap each side and the chunk memory; the pixel total is checked separately,
    // since 20000x20000 would pass here but is 400 million pixels.
    spng_set_image_limits(ctx.get(), 20000, 20000);
    spng_set_chunk_limits(ctx.get(), 16u << 20, 64u << 20);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (int e = spng_get_ihdr(ctx.get(), &ihdr)) {
        error = std::string("not a PNG picture we can read: ") + spng_strerror(e);
        return false;
    }
    if (tooLarge(long(ihdr.width), long(ihdr.height), error)) return false;
    RgbaImage decoded;
    decoded.width = int(ihdr.width);
    decoded.height = int(ihdr.height);
    decoded.pixels.resize(size_t(decoded.width) * decoded.height * 4);
    // SPNG_DECODE_TRNS turns transparency stored in a separate tRNS chunk into the alpha channel.
    if (int e = spng_decode_image(ctx.get(), decoded.pixels.data(), decoded.pixels.size(), SPNG_FMT_RGBA8,
                                  SPNG_DECODE_TRNS)) {
        error = std::string("the PNG picture is broken: ") + spng_strerror(e);
        return false;
    }
    spng_exif exif{};
    int orientation = 1;
    if (spng_get_exif(ctx.get(), &exif) == 0)
        orientation = PhotoDecoder::orientationOf(reinterpret_cast<const uint8_t*>(exif.data), exif.length);
    out = PhotoDecoder::orient(decoded, orientation);
    return true;
}

bool decodeWebp(const std::vector<uint8_t>& bytes, RgbaImage& out, std::string& error) {
    int width = 0, height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) {
        error = "not a WebP picture we can read";
        return false;
    }
    if (tooLarge(width, height, error)) return false;
    RgbaImage decoded;
    decoded.width = width;
    decoded.height = height;
    decoded.pixels.resize(size_t(width) * height * 4);
    // The stride of width * 4 bytes leaves no gap between rows, the layout orient() relies on.
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), decoded.pixels.data(), decoded.pixels.size(), width * 4)) {
        error = "the WebP picture is broken";
        return false;
    }
    // Orientation is optional: if the container cannot be parsed or has no EXIF chunk, the picture
    // is kept as stored.
    int orientation = 1;
    WebPData data{bytes.data(), bytes.size()};
    if (WebPDemuxer* demux = WebPDemux(&data)) {
        WebPChunkIterator chunk;
        if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
            // The chunk's bytes must be read before the iterator and the demuxer are released.
            orientation = PhotoDecoder::orientationOf(chunk.chunk.bytes, chunk.chunk.size);
            WebPDemuxReleaseChunkIterator(&chunk);
        }
        WebPDemuxDelete(demux);
    }
    out = PhotoDecoder::orient(decoded, orientation);
    return true;
}

}  // namespace

int PhotoDecoder::orientationOf(const uint8_t* exif, size_t size) {
    // Eight bytes covers the six-byte comparison below and is the size of a bare TIFF header. The
    // empty vector from jpegExif() also ends here as orientation 1.
    if (!exif || size < 8) return 1;
    // libexif reads a block that starts with the "Exif\0\0" head; PNG and WebP keep the bare
    // TIFF structure, so it gets the head put in front.
    std::vector<uint8_t> block;
    if (std::memcmp(exif, "Exif\0\0", 6) != 0) {
        block.assign({'E', 'x', 'i', 'f', 0, 0});
        block.insert(block.end(), exif, exif + size);
        exif = block.data();
        size = block.size();
    }
    ExifData* data = exif_data_new_from_data(exif, static_cast<unsigned int>(size));
    if (!data) return 1;
    int orientation = 1;
    // The type and size are checked before two bytes are read as a short. The value is in the byte
    // order the block declares, and the entry belongs to data, so it is read before the unref.
    if (ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_ORIENTATION);
        entry && entry->format == EXIF_FORMAT_SHORT && entry->size >= 2) {
        orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
    }
    exif_data_unref(data);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// Works backwards: for each output pixel it finds the stored pixel that belongs there, so no
// output pixel is missed. For orientation 6 and a 4x3 image the output is 3x4; its top left (0,0)
// comes from (0,2), the stored bottom left, and its top right (2,0) from (0,0), a quarter turn
// clockwise. Values outside 2-8 return an unchanged copy.
RgbaImage PhotoDecoder::orient(const RgbaImage& image, int orientation) {
    if (orientation <= 1 || orientation > 8) return image;
    int w = image.width, h = image.height;
    RgbaImage out;
    out.width = swapsSides(orientation) ? h : w;
    out.height = swapsSides(orientation) ? w : h;
    out.pixels.resize(image.pixels.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                case 6:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
            }
            std::memcpy(&out.pixels[(size_t(y) * out.width + x) * 4], image.at(sx, sy), 4);
        }
    }
    return out;
}

bool PhotoDecoder::decode(const std::vector<uint8_t>& bytes, RgbaImage& out, std::string& error, int needWidth,
                          int needHeight) {
    // Only the JPEG path uses the needed size; PNG and WebP come out at full size.
    if (startsWith(bytes, "\xff\xd8\xff")) return decodeJpeg(bytes, out, error, needWidth, needHeight);
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, out, error);
    // RIFF is a container shared with other formats, so the type at byte 8, after the four-byte
    // length, must match too.
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) return decodeWebp(bytes, out, error);
    error = "not a JPEG, PNG or WebP photo";
    return false;
}

bool PhotoDecoder::decodeFile(const std::string& path, RgbaImage& out, std::string& error, int needWidth,
                              int needHeight) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    // Even the largest photo we accept compresses far below this.
    if (size > (400 << 20)) {
        error = path + " is too large a file for a photo";
        return false;
    }
    file.seekg(0);
    // A failed tellg gives -1, which cast directly to size_t would ask for an enormous buffer.
    // Clamped to 0 it allocates nothing, and the stream check after the read reports the failure.
    // An empty file reads without error and is then turned down by decode() for having no known
    // signature.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    if (!decode(bytes, out, error, needWidth, needHeight)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace dw
