#include "platform/sdl/SdlRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "platform/sdl/QuadGeometry.hpp"
#include "platform/sdl/SdlPngWriter.hpp"
#include "platform/sdl/SdlTextCache.hpp"

namespace dw {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clampf(v, 0, 1) * 255)); }

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SDL_Vertex vertex(Vec2 position, SDL_Color color, Vec2 uv) {
    SDL_Vertex v;
    v.position = {position.x, position.y};
    v.color = color;
    v.tex_coord = {uv.x, uv.y};
    return v;
}

// SDL 2.26's software renderer draws two triangles that make an upright rectangle as a plain
// copy of the texture, which loses a quarter turn (the picture comes out unturned). A node
// whose left-to-right edge runs up or down the screen is drawn as four triangles instead.
bool quarterTurned(const Vec2 corners[4]) {
    Vec2 across = corners[1] - corners[0];
    return std::fabs(across.x) < std::fabs(across.y);
}

// Sprite textures are bounded by bytes; the count only guards against a flood of tiny ones.
constexpr size_t maxSpriteTextures = 4096;
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      sprites_(defaultTextureBudget, maxSpriteTextures),
      text_(std::make_unique<SdlTextCache>(renderer, "")) {
    roots_ = Resources::instance().roots();
    // Our textures take BGRA as it comes; pictures decoded that way upload as a plain copy.
    Resources::instance().setPreferBgra(true);
    Resources::instance().setDecodeTarget(this);
}

SdlRenderer::~SdlRenderer() {
    if (Resources::instance().decodeTarget() == this) Resources::instance().setDecodeTarget(nullptr);
    // Textures belong to the renderer: they go first.
    for (auto& [name, texture] : decoding_) SDL_DestroyTexture(texture);
    decoding_.clear();
    for (SDL_Texture* texture : spares_) SDL_DestroyTexture(texture);
    spares_.clear();
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    text_.reset();
    sprites_.clear();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) {
        Log::error("renderer: no window to draw on");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        Log::warning(std::string("renderer: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::error(std::string("renderer: none could be made for the window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer(renderer, nullptr));
    // SDL's software renderer copies scaled pictures a little differently under a clip, so
    // it keeps drawing whole frames.
    SDL_RendererInfo info{};
    bool targets = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    result->setPartialRedraw(targets && result->rendererName() != "software");
    Log::line("renderer: " + result->rendererName());
    return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::error("renderer: offscreen size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a picture");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::error(std::string("renderer: offscreen surface could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::error(std::string("renderer: offscreen renderer could not be made: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

std::string SdlRenderer::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

void SdlRenderer::outputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
}

void SdlRenderer::setTextureBudget(size_t bytes) { sprites_.setBudget(bytes, maxSpriteTextures); }

namespace {
// The upright box around an item's four corners, which may be turned.
struct Edges {
    float left, top, right, bottom;
};
Edges cornerBox(const DrawItem& item) {
    float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
    for (const Vec2& c : item.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1, y1};
}

// The screen box of an item's corners, grown by two pixels for filtering at its edges.
void growBy(SDL_Rect& box, bool& any, const DrawItem& item) {
    Edges e = cornerBox(item);
    SDL_Rect r{static_cast<int>(std::floor(e.left)) - 2, static_cast<int>(std::floor(e.top)) - 2, 0, 0};
    r.w = static_cast<int>(std::ceil(e.right)) + 2 - r.x;
    r.h = static_cast<int>(std::ceil(e.bottom)) + 2 - r.y;
    if (any) {
        SDL_UnionRect(&box, &r, &box);
    } else {
        box = r;
        any = true;
    }
}
}  // namespace

bool SdlRenderer::damageBetween(const DrawList& before, const DrawList& after, int width, int height,
                                SDL_Rect& damage) {
    if (before.width != after.width || before.height != after.height || before.clear != after.clear ||
        before.viewport.x != after.viewport.x || before.viewport.y != after.viewport.y ||
        before.viewport.w != after.viewport.w || before.viewport.h != after.viewport.h ||
        before.items.size() != after.items.size())
        return false;
    bool any = false;
    for (size_t i = 0; i < after.items.size(); ++i) {
        const DrawItem& a = before.items[i];
        const DrawItem& b = after.items[i];
        if (a == b) continue;
        // A label may reach past its box (a word wider than it): a changed text draws all.
        if (a.kind == DrawItem::Kind::Text || b.kind == DrawItem::Kind::Text) return false;
        growBy(damage, any, a);
        growBy(damage, any, b);
    }
    if (!any) return false;
    SDL_Rect screen{0, 0, width, height};
    if (!SDL_IntersectRect(&damage, &screen, &damage)) damage = {0, 0, 0, 0};
    // Past half the screen, drawing it all costs about the same.
    return static_cast<long>(damage.w) * damage.h * 2 < static_cast<long>(width) * height;
}

bool SdlRenderer::ensureCanvas(int width, int height) {
    if (canvas_ && canvasWidth_ == width && canvasHeight_ == height) return true;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    if (!canvasWanted_ || width <= 0 || height <= 0) return false;
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!canvas_) {
        // Drawn whole every time, as without a canvas.
        Log::warning(std::string("renderer: no canvas to keep frames on (") + SDL_GetError() +
                     "); every frame is drawn whole");
        canvasWanted_ = false;
        return false;
    }
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
    canvasWidth_ = width;
    canvasHeight_ = height;
    canvasFresh_ = true;
    return true;
}

void SdlRenderer::setPartialRedraw(bool on) {
    partialRedraw_ = on;
    canvasWanted_ = on && !surface_;
}

void SdlRenderer::render(const DrawList& list) {
    int width = 0, height = 0;
    outputSize(width, height);
    // A frame that differs from the last in a few small items (a pulsing button) is drawn
    // again only inside the box around them, on a canvas that keeps the rest; the canvas is
    // then shown whole. On a software rasteriser that is most of an idle screen's cost saved.
    // The first frame goes straight to the window, as a canvas's first frame is drawn whole
    // anyway: making the canvas and copying it out would only hold up the start's first present.
    // So is a new screen's first frame, which the player waits for and which keeps nothing of
    // the last: the canvas, left behind, is drawn whole again with the next frame that changes.
    const bool newScreen = screenChanged_;
    bool onCanvas = !surface_ && rendered_ && !newScreen && ensureCanvas(width, height);
    SDL_Rect damage{0, 0, width, height};
    bool partial = partialRedraw_ && rendered_ && !redrawDue_ && !(onCanvas && canvasFresh_) &&
                   (surface_ || onCanvas) && damageBetween(last_, list, width, height, damage);
    if (onCanvas) SDL_SetRenderTarget(renderer_, canvas_);
    draw(list, partial ? &damage : nullptr);
    if (onCanvas) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        canvasFresh_ = false;
    } else if (canvas_) {
        canvasFresh_ = true;  // it does not hold this frame
    }
    if (!surface_) SDL_RenderPresent(renderer_);
    lastDamage_ = partial ? ClipRect{damage.x, damage.y, damage.w, damage.h} : ClipRect{0, 0, width, height};
    if (screenChanged_) dropTexturesDrawnInNeither(last_, list);
    screenChanged_ = false;
    last_ = list;
    rendered_ = true;
    redrawDue_ = false;
}

bool SdlRenderer::renderChanged(const DrawList& list) {
    if (rendered_ && !redrawDue_ && list == last_) return false;
    render(list);
    return true;
}

void SdlRenderer::draw(const DrawList& list, const SDL_Rect* damage) {
    int width = 0, height = 0;
    outputSize(width, height);
    if (surface_ && !sizeWarned_ && list.width > 0 && (list.width != width || list.height != height)) {
        sizeWarned_ = true;
        Log::warning("renderer: frame of " + std::to_string(list.width) + " x " + std::to_string(list.height) +
                     " drawn on an offscreen target of " + std::to_string(width) + " x " + std::to_string(height));
    }
    // Another set of asset folders may hold other pictures under the same names.
    if (Resources::instance().roots() != roots_) {
        roots_ = Resources::instance().roots();
        sprites_.clear();
        streamed_.clear();
        missingSprites_.clear();
    }

    damage_ = damage ? ClipRect{damage->x, damage->y, damage->w, damage->h} : ClipRect{0, 0, width, height};
    SDL_RenderSetClipRect(renderer_, damage);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Color back = toSdl(backdrop);
    SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
    // Clearing ignores the clip; a damaged box is filled instead.
    if (damage)
        SDL_RenderFillRect(renderer_, damage);
    else
        SDL_RenderClear(renderer_);

    Rect viewport = list.viewport;
    if (viewport.w <= 0 || viewport.h <= 0) viewport = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (!damage && barsShowBackground_) drawBackgroundInBars(list, viewport, width, height);
    SDL_Color clear = toSdl(list.clear);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_FRect area{viewport.x, viewport.y, viewport.w, viewport.h};
    SDL_RenderFillRectF(renderer_, &area);

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clipSet_ = false;
    for (const DrawItem& item : list.items) {
        if (!applyClip(item, viewport)) continue;
        if (item.kind == DrawItem::Kind::Image) {
            drawImage(item);
        } else {
            drawText(item);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderer::applyClip(const DrawItem& item, const Rect& viewport) {
    // Items stay inside the game area, and a masked item inside its mask too.
    float x0 = viewport.x, y0 = viewport.y, x1 = viewport.x + viewport.w, y1 = viewport.y + viewport.h;
    x0 = std::max(x0, static_cast<float>(damage_.x));
    y0 = std::max(y0, static_cast<float>(damage_.y));
    x1 = std::min(x1, static_cast<float>(damage_.x + damage_.w));
    y1 = std::min(y1, static_cast<float>(damage_.y + damage_.h));
    if (item.clipped) {
        x0 = std::max(x0, item.clip.x);
        y0 = std::max(y0, item.clip.y);
        x1 = std::min(x1, item.clip.x + item.clip.w);
        y1 = std::min(y1, item.clip.y + item.clip.h);
    }
    SDL_Rect rect;
    rect.x = static_cast<int>(std::lround(x0));
    rect.y = static_cast<int>(std::lround(y0));
    rect.w = static_cast<int>(std::lround(x1)) - rect.x;
    rect.h = static_cast<int>(std::lround(y1)) - rect.y;
    // SDL reads an empty clip rect as "no clipping": a fully masked item is skipped instead.
    if (rect.w <= 0 || rect.h <= 0) return false;
    if (clipSet_ && rect.x == clip_.x && rect.y == clip_.y && rect.w == clip_.w && rect.h == clip_.h) return true;
    SDL_RenderSetClipRect(renderer_, &rect);
    clip_ = {rect.x, rect.y, rect.w, rect.h};
    clipSet_ = true;
    return true;
}

void SdlRenderer::preloadTextures(const DrawList& list) {
    for (const DrawItem& item : list.items)
        if (item.kind == DrawItem::Kind::Image && !item.sprite.empty()) spriteTexture(item.sprite);
}

void SdlRenderer::preloadTextures(const std::vector<std::string>& sprites) {
    for (const std::string& name : sprites) spriteTexture(name);
}

SDL_Texture* SdlRenderer::spriteTexture(const std::string& name) {
    if (SDL_Texture* texture = sprites_.find(name)) return texture;
    // Still decoding ahead into a texture of ours: that decode is waited for, not done twice.
    if (decoding_.count(name)) {
        Resources::instance().waitForDecodeAhead(name);
        if (SDL_Texture* texture = sprites_.find(name)) return texture;
    }
    if (missingSprites_.count(name)) return nullptr;
    std::shared_ptr<const Picture> picture = Resources::instance().pixels(name);
    // A picture still being fetched is drawn once it is here.
    if (!picture && Resources::instance().arriving(name)) return nullptr;
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        missingSprites_.insert(name);
        Log::error("renderer: sprite " + name + " has no pixels; it is not drawn");
        return nullptr;
    }
    Uint32 format = picture->bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, picture->width, picture->height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), picture->width * 4) != 0) {
        Log::error("renderer: texture for sprite " + name + " (" + std::to_string(picture->width) + " x " +
                   std::to_string(picture->height) + ") could not be made: " + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        missingSprites_.insert(name);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    sprites_.insert(name, texture, picture->bytes());
    // The texture is the copy that is drawn; the decoded one would only double the memory.
    Resources::instance().releasePixels(name);
    return texture;
}

uint8_t* SdlRenderer::begin(const std::string& name, int width, int height, int& pitch, bool& bgra) {
    if (width <= 0 || height <= 0 || decoding_.count(name)) return nullptr;
    forgetTexture(name);
    streamed_.erase(name);
    // Textures that took decodes before and are gone from the cache are forgotten here.
    std::erase_if(streamed_, [this](const std::string& n) { return !sprites_.contains(n); });
    SDL_Texture* texture = nullptr;
    size_t sameSize = 0;
    auto fits = [&](const std::string& key, SDL_Texture* candidate) {
        int w = 0, h = 0;
        return streamed_.count(key) && SDL_QueryTexture(candidate, nullptr, nullptr, &w, &h) == 0 && w == width &&
               h == height;
    };
    for (const std::string& n : streamed_) {
        int w = 0, h = 0;
        SDL_Texture* t = sprites_.peek(n);
        if (t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) ++sameSize;
    }
    if (sameSize >= keptDecodeTextures) {
        std::string old;
        texture = sprites_.takeOldest(fits, old);
        if (texture) streamed_.erase(old);
    }
    if (!texture) texture = takeSpare(width, height);
    if (!texture) {
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        // The first picture of its size: the textures the next levels will take are made
        // now too, their memory touched, so no later start pays for fresh pages.
        for (size_t spare = sameSize + 1; texture && spare < keptDecodeTextures; ++spare) makeSpare(width, height);
    }
    if (!texture) return nullptr;  // the ordinary decode and upload follow, and log a failure
    return lockForDecode(name, texture, pitch, bgra);
}

uint8_t* SdlRenderer::lockForDecode(const std::string& name, SDL_Texture* texture, int& pitch, bool& bgra) {
    void* pixels = nullptr;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0 || !pixels) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    decoding_[name] = texture;
    bgra = true;
    return static_cast<uint8_t*>(pixels);
}

void SdlRenderer::dropTexturesDrawnInNeither(const DrawList& before, const DrawList& after) {
    std::unordered_set<std::string> drawn;
    for (const DrawList* list : {&before, &after})
        for (const DrawItem& item : list->items)
            if (!item.sprite.empty()) drawn.insert(item.sprite);
    sprites_.eraseIf([&](const std::string& name) { return !drawn.count(name) && !streamed_.count(name); });
}

bool SdlRenderer::onScreen(const std::string& name) const {
    return std::any_of(last_.items.begin(), last_.items.end(),
                       [&](const DrawItem& item) { return item.sprite == name; });
}

// A decode ahead (the level on the list's page) takes one of the textures kept for decodes
// that is not on screen, or makes one while fewer than those are kept; it never adds more.
uint8_t* SdlRenderer::beginAhead(const std::string& name, int width, int height, int& pitch, bool& bgra) {
    if (width <= 0 || height <= 0 || decoding_.count(name) || sprites_.contains(name)) return nullptr;
    std::erase_if(streamed_, [this](const std::string& n) { return !sprites_.contains(n); });
    auto sized = [&](SDL_Texture* t) {
        int w = 0, h = 0;
        return t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0 && w == width && h == height;
    };
    size_t kept = 0;
    for (const std::string& n : streamed_) kept += sized(sprites_.peek(n));
    for (SDL_Texture* t : spares_) kept += sized(t);
    for (auto& [n, t] : decoding_) kept += sized(t);
    SDL_Texture* texture = takeSpare(width, height);
    if (!texture && kept < keptDecodeTextures)
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        std::string old;
        auto free = [&](const std::string& key, SDL_Texture* t) {
            return streamed_.count(key) && sized(t) && !onScreen(key);
        };
        texture = sprites_.takeOldest(free, old);
        if (texture) streamed_.erase(old);
    }
    if (!texture) return nullptr;
    return lockForDecode(name, texture, pitch, bgra);
}

void SdlRenderer::makeSpare(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0 || !pixels) {
        SDL_DestroyTexture(texture);
        return;
    }
    std::memset(pixels, 0, static_cast<size_t>(pitch) * static_cast<size_t>(height));
    SDL_UnlockTexture(texture);
    spares_.push_back(texture);
}

SDL_Texture* SdlRenderer::takeSpare(int width, int height) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(*it, nullptr, nullptr, &w, &h) != 0 || w != width || h != height) continue;
        SDL_Texture* texture = *it;
        spares_.erase(it);
        return texture;
    }
    return nullptr;
}

void SdlRenderer::end(const std::string& name, bool ok) {
    auto it = decoding_.find(name);
    if (it == decoding_.end()) return;
    SDL_Texture* texture = it->second;
    decoding_.erase(it);
    // Unlocking uploads the rows where the texture lives apart from them (a graphics card).
    SDL_UnlockTexture(texture);
    if (!ok) {
        SDL_DestroyTexture(texture);
        return;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    sprites_.insert(name, texture, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    streamed_.insert(name);
    missingSprites_.erase(name);
    // Only a picture on screen changed what is shown; one decoded ahead is drawn when asked for.
    if (onScreen(name)) redrawDue_ = true;
}

// An unturned rect (mirrored or not) is a plain copy: SDL's software triangle filler reads
// past the end of some large textures, and a copy is faster on every renderer anyway.
bool SdlRenderer::drawUprightRect(const DrawItem& item, SDL_Color color) {
    const Vec2* c = item.corners;
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    bool upright = same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[0].x, c[3].x) && same(c[1].x, c[2].x);
    if (!upright) return false;
    SDL_FRect dst{std::min(c[0].x, c[1].x), std::min(c[0].y, c[3].y), std::fabs(c[1].x - c[0].x),
                  std::fabs(c[0].y - c[3].y)};
    if (dst.w <= 0 || dst.h <= 0) return true;
    if (item.sprite.empty()) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return true;
    }
    SDL_Texture* texture = spriteTexture(item.sprite);
    if (!texture) return true;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    int flip = SDL_FLIP_NONE;
    if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
    if (c[3].y > c[0].y) flip |= SDL_FLIP_VERTICAL;
    if (SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0) {
        if (failedDraws_++ == 0) Log::error(std::string("renderer: drawing an image failed: ") + SDL_GetError());
    }
    return true;
}

void SdlRenderer::drawBackgroundInBars(const DrawList& list, const Rect& viewport, int width, int height) {
    if (list.items.empty() || viewport.w <= 0 || viewport.h <= 0) return;
    const DrawItem& first = list.items.front();
    if (first.kind != DrawItem::Kind::Image || first.sprite.empty() || first.clipped) return;
    // Only a picture behind the whole game area is the scene's backdrop.
    Edges box = cornerBox(first);
    if (box.left > viewport.x + 1 || box.top > viewport.y + 1 || box.right < viewport.x + viewport.w - 1 ||
        box.bottom < viewport.y + viewport.h - 1)
        return;
    float scale = std::max(static_cast<float>(width) / viewport.w, static_cast<float>(height) / viewport.h);
    Vec2 centre{viewport.x + viewport.w / 2, viewport.y + viewport.h / 2};
    DrawItem cover = first;
    for (Vec2& c : cover.corners) c = {centre.x + (c.x - centre.x) * scale, centre.y + (c.y - centre.y) * scale};
    drawImage(cover);
}

void SdlRenderer::drawImage(const DrawItem& item) {
    SDL_Color color = toSdl(item.color);
    if (color.a == 0) return;
    if (item.fill == FillMethod::None && drawUprightRect(item, color)) return;
    QuadMesh mesh = QuadGeometry::build(item.corners, item.fill, item.fillAmount);
    if (mesh.empty()) return;
    if (quarterTurned(item.corners)) mesh = QuadGeometry::splitThroughCentre(mesh);
    SDL_Texture* texture = nullptr;
    if (!item.sprite.empty()) {
        texture = spriteTexture(item.sprite);
        if (!texture) return;
        // SDL's software path tints by the texture's modulation; the vertices carry the tint.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    // Texture coordinates stay half a texel inside the edges: SDL's software triangle
    // filler reads one texel past the last row and column when a coordinate is exactly 1.
    Vec2 inset{0, 0};
    Vec2 span{1, 1};
    if (texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        if (w > 1 && h > 1) {
            inset = {0.5f / static_cast<float>(w), 0.5f / static_cast<float>(h)};
            span = {1 - 2 * inset.x, 1 - 2 * inset.y};
        }
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const QuadVertex& v : mesh.vertices)
        vertices.push_back(vertex(v.position, color, {inset.x + v.uv.x * span.x, inset.y + v.uv.y * span.y}));
    if (SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), mesh.indices.data(),
                           static_cast<int>(mesh.indices.size())) != 0) {
        if (failedDraws_++ == 0) Log::error(std::string("renderer: drawing an image failed: ") + SDL_GetError());
    }
}

void SdlRenderer::drawText(const DrawItem& item) {
    SDL_Color color = toSdl(item.color);
    if (color.a == 0 || item.text.empty()) return;
    const Vec2* c = item.corners;
    Vec2 across = c[1] - c[0];  // left to right
    Vec2 down = c[0] - c[3];    // top to bottom
    float boxWidth = across.length(), boxHeight = down.length();
    Vec2 ex = boxWidth > 0 ? across / boxWidth : Vec2{1, 0};
    Vec2 ey = boxHeight > 0 ? down / boxHeight : Vec2{0, 1};
    int wrap = boxWidth >= 1 ? static_cast<int>(std::lround(boxWidth)) : 0;
    SdlTextCache::Label label =
        text_->label(item.text, static_cast<int>(std::lround(item.fontPixels)), item.bold, wrap, item.align);
    if (!label.texture) return;
    float w = static_cast<float>(label.width), h = static_cast<float>(label.height);
    float x = 0;
    if (item.align == TextAlign::Center) x = (boxWidth - w) / 2;
    if (item.align == TextAlign::Right) x = boxWidth - w;
    float y = (boxHeight - h) / 2;
    Vec2 origin = c[3] + ex * x + ey * y;
    // An upright label lands on whole pixels, so its glyphs stay sharp.
    bool upright = std::fabs(ex.x - 1) < 1e-4f && std::fabs(ey.y - 1) < 1e-4f;
    if (upright) origin = {std::round(origin.x), std::round(origin.y)};
    SDL_SetTextureColorMod(label.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(label.texture, 255);
    QuadMesh mesh;
    mesh.vertices = {
        {origin, {0, 0}}, {origin + ex * w, {1, 0}}, {origin + ex * w + ey * h, {1, 1}}, {origin + ey * h, {0, 1}}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    if (quarterTurned(c)) mesh = QuadGeometry::splitThroughCentre(mesh);
    std::vector<SDL_Vertex> vertices;
    for (const QuadVertex& v : mesh.vertices) vertices.push_back(vertex(v.position, color, v.uv));
    if (SDL_RenderGeometry(renderer_, label.texture, vertices.data(), static_cast<int>(vertices.size()),
                           mesh.indices.data(), static_cast<int>(mesh.indices.size())) != 0) {
        if (failedDraws_++ == 0) Log::error(std::string("renderer: drawing a label failed: ") + SDL_GetError());
    }
}

Picture SdlRenderer::readPixels() {
    Picture picture;
    int width = 0, height = 0;
    outputSize(width, height);
    if (width <= 0 || height <= 0) return picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(), width * 4) != 0) {
        Log::error(std::string("renderer: the frame could not be read back: ") + SDL_GetError());
        return {};
    }
    // The frame is opaque whatever the target's alpha channel holds.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

Picture SdlRenderer::readLastFrame() {
    if (!rendered_) return {};
    // A window's back buffer is undefined after presenting: the canvas holds the frame, or
    // without one it is drawn again, unshown.
    if (canvas_ && !canvasFresh_) {
        SDL_SetRenderTarget(renderer_, canvas_);
        Picture picture = readPixels();
        SDL_SetRenderTarget(renderer_, nullptr);
        return picture;
    }
    if (!surface_) draw(last_);
    return readPixels();
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    if (!rendered_) {
        Log::error("screenshot " + path + " not written: nothing rendered yet");
        return false;
    }
    Picture picture = readLastFrame();
    if (picture.rgba.empty()) return false;
    if (!SdlPngWriter::write(picture, path)) return false;
    Log::line("screenshot " + path);
    return true;
}

}  // namespace dw
