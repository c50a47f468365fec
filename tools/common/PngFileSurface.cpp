// The Cairo side of PngFile, apart so that what only reads and writes pixels (the photo level
// maker, which the browser build carries too) builds without Cairo.
#include "tools/common/PngFile.hpp"

#include <cairo.h>

#include <vector>

namespace dw {

bool PngFile::writeSurface(const std::string& path, cairo_surface_t* surface, bool keepAlpha, int level,
                           std::string& error) {
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        error = "surface is not an ARGB32 image";
        return false;
    }
    int channels = keepAlpha ? 4 : 3;
    std::vector<uint8_t> out(size_t(width) * height * channels);
    for (int row = 0; row < height; ++row) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(row) * stride);
        uint8_t* dst = &out[size_t(row) * width * channels];
        for (int col = 0; col < width; ++col) {
            uint32_t p = src[col];
            uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xff;
            uint32_t g = (p >> 8) & 0xff;
            uint32_t b = p & 0xff;
            if (a != 0 && a != 255) {
                // Cairo stores premultiplied colour; PNG wants it straight.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            dst[0] = uint8_t(r);
            dst[1] = uint8_t(g);
            dst[2] = uint8_t(b);
            if (keepAlpha) dst[3] = uint8_t(a);
            dst += channels;
        }
    }
    return keepAlpha ? writeRgba(path, width, height, out.data(), level, error)
                     : writeRgb(path, width, height, out.data(), level, error);
}

}  // namespace dw
