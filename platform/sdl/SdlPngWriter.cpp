#include "platform/sdl/SdlPngWriter.hpp"

#include <fcntl.h>
#include <spng.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/Log.hpp"

namespace dw {

namespace {
struct EncoderContext {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    ~EncoderContext() { spng_ctx_free(ctx); }
};
}  // namespace

bool SdlPngWriter::write(const Picture& picture, const std::string& path) {
    size_t expected = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != expected) {
        Log::error("screenshot " + path + " not written: no picture to write");
        return false;
    }
    EncoderContext c;
    if (!c.ctx) {
        Log::error("screenshot " + path + " not written: out of memory");
        return false;
    }
    // Encode in memory first so a failed encode never leaves half a file behind.
    spng_set_option(c.ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(picture.width);
    ihdr.height = static_cast<uint32_t>(picture.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int rc = spng_set_ihdr(c.ctx, &ihdr);
    if (rc == 0)
        rc = spng_encode_image(c.ctx, picture.rgba.data(), picture.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        Log::error("screenshot " + path + " not written: " + spng_strerror(rc));
        return false;
    }
    size_t size = 0;
    int error = 0;
    std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(c.ctx, &size, &error), &std::free);
    if (!png) {
        Log::error("screenshot " + path + " not written: " + spng_strerror(error));
        return false;
    }
    // Only a regular file is written: a FIFO at the name would hold the game at its exit until
    // someone read it, a device would swallow the picture. The open never waits (a FIFO
    // without a reader refuses it at once) and truncates only once the file is known.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("screenshot " + path + " not written: cannot open the file (" + std::strerror(errno) + ")");
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Log::error("screenshot " + path + " not written: it is not a regular file");
        return false;
    }
    bool ok = ::ftruncate(fd, 0) == 0;
    const char* bytes = static_cast<const char*>(png.get());
    for (size_t done = 0; ok && done < size;) {
        ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        ok = wrote > 0;
        if (ok) done += static_cast<size_t>(wrote);
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok) Log::error("screenshot " + path + " not written: write failed");
    return ok;
}

}  // namespace dw
