#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/DecodeTarget.hpp"
#include "engine/DrawList.hpp"
#include "engine/Picture.hpp"
#include "engine/Renderer.hpp"
#include "platform/sdl/SdlTextureLru.hpp"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Color;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace dw {

class SdlTextCache;

// Draws a frame's DrawList with SDL_Renderer, on a window or offscreen on a surface.
//
// The offscreen kind needs neither a display nor SDL's video subsystem (a software renderer
// on a plain surface), which is what headless screenshots and the renderer's tests use.
//
// Pictures that a level start loads (Resources::loadSprites) decode straight into this
// renderer's textures, in their byte order: the last few such textures are kept and the
// oldest of the same size is written over by the next level, so a level start neither
// copies its pictures nor faults in fresh memory for them.
class SdlRenderer : public Renderer, public DecodeTarget {
public:
    // Accelerated with vsync when the system offers it, else software. nullptr (logged) when
    // neither can be made.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const DrawList& list) override;
    // Renders and presents only when the frame differs from the last one presented, or
    // when redraw() was asked for: an unchanged screen costs no drawing. True when drawn.
    bool renderChanged(const DrawList& list);
    // The next renderChanged() draws whatever the list (the window was resized or exposed).
    void redraw() { redrawDue_ = true; }
    // A frame that differs from the last in a few small items is drawn again only in the box
    // around them: on by default for a window, whose frames are kept on a canvas texture for
    // it (a renderer that has no such texture draws whole frames), off offscreen, where only a
    // test asks for it (the software renderer's scaled copies are not exact under a clip).
    void setPartialRedraw(bool on);
    // The bars beside the game's area show the scene's backdrop picture (its first item, when
    // it covers the whole area), scaled to cover the target, instead of a flat colour: on a
    // phone's browser they are a fifth of the screen. Off by default.
    void setBarsShowBackground(bool on) {
        barsShowBackground_ = on;
        redrawDue_ = true;
    }
    // The box drawn in the last frame: all of it, or the damage of a partial redraw.
    void lastDrawnBox(int& x, int& y, int& w, int& h) const {
        x = lastDamage_.x;
        y = lastDamage_.y;
        w = lastDamage_.w;
        h = lastDamage_.h;
    }
    // A PNG of the last frame rendered.
    bool saveScreenshot(const std::string& path) override;
    // The last frame's pixels, RGBA8 top row first (drawn again for a window, whose back
    // buffer is gone once presented). Empty when nothing was rendered yet.
    Picture readLastFrame();

    // The target's size in pixels: what the app gives Camera::main().setScreenSize.
    void outputSize(int& width, int& height) const;
    bool offscreen() const { return surface_ != nullptr; }
    std::string rendererName() const;

    // Around the letterboxed game area.
    static constexpr Color backdrop{0.06f, 0.06f, 0.08f, 1};

    // Sprite textures kept on the card, least recently used dropped first.
    void setTextureBudget(size_t bytes);
    size_t textureBytes() const { return sprites_.bytes(); }
    size_t textureCount() const { return sprites_.count(); }
    bool hasTexture(const std::string& sprite) const { return sprites_.contains(sprite); }
    // Drops the cached texture of a sprite whose picture changed.
    void forgetTexture(const std::string& sprite) {
        sprites_.erase(sprite);
        redrawDue_ = true;
    }
    // The next frame is a new screen's first: once it is drawn, the textures that neither it
    // nor the last frame of the screen left draws are destroyed (the splash's picture, the
    // thumbnails of a browse), so a screen keeps little more than what it shows. The textures
    // kept for decodes stay.
    void screenChanged() { screenChanged_ = true; }
    // Makes the textures a frame will need without drawing it (uploads ahead of a frame).
    void preloadTextures(const DrawList& list);
    void preloadTextures(const std::vector<std::string>& sprites);
    // The sprites of the busiest screen (the board with its backdrop, frame, both pictures and
    // a panel: about 26 MB) fit with room; what a visit to another screen or a page of the
    // list left behind goes first. The decoded copies go once uploaded, so this is most of
    // the pictures' memory, and the driver keeps one more copy of each.
    static constexpr size_t defaultTextureBudget = 40u << 20;
    SdlTextCache& text() { return *text_; }

    // Decoding straight into textures (DecodeTarget).
    bool holds(const std::string& name) const override { return sprites_.contains(name); }
    uint8_t* begin(const std::string& name, int width, int height, int& pitch, bool& bgra) override;
    uint8_t* beginAhead(const std::string& name, int width, int height, int& pitch, bool& bgra) override;
    void end(const std::string& name, bool ok) override;
    // Textures decoded into that are kept for reuse: the two level pictures. The next level's
    // write over them once the board that showed them is gone; each held twice (the renderer's
    // copy to lock and the card's), two more would be another 13 MB for nothing.
    static constexpr size_t keptDecodeTextures = 2;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    // The texture locked for a decode into it, its rows returned; null (the texture destroyed)
    // when it cannot be locked.
    uint8_t* lockForDecode(const std::string& name, SDL_Texture* texture, int& pitch, bool& bgra);
    bool onScreen(const std::string& name) const;
    void dropTexturesDrawnInNeither(const DrawList& before, const DrawList& after);
    void draw(const DrawList& list, const SDL_Rect* damage = nullptr);
    // The box on screen where two frames differ; false when the whole frame is to be drawn.
    static bool damageBetween(const DrawList& before, const DrawList& after, int width, int height, SDL_Rect& damage);
    bool ensureCanvas(int width, int height);
    void drawImage(const DrawItem& item);
    void drawBackgroundInBars(const DrawList& list, const Rect& viewport, int width, int height);
    bool drawUprightRect(const DrawItem& item, SDL_Color color);
    void drawText(const DrawItem& item);
    bool applyClip(const DrawItem& item, const Rect& viewport);
    SDL_Texture* spriteTexture(const std::string& name);
    Picture readPixels();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // the offscreen target, or null for a window
    bool screenChanged_ = false;
    SdlTextureLru sprites_;
    std::unique_ptr<SdlTextCache> text_;
    std::unordered_set<std::string> missingSprites_;
    std::unordered_map<std::string, SDL_Texture*> decoding_;  // locked, being decoded into
    std::unordered_set<std::string> streamed_;                // sprites whose texture takes decodes
    std::vector<SDL_Texture*> spares_;                        // made ahead, holding no picture yet
    void makeSpare(int width, int height);
    SDL_Texture* takeSpare(int width, int height);
    std::vector<std::string> roots_;  // the asset folders the textures came from
    DrawList last_;
    bool rendered_ = false;
    bool redrawDue_ = false;
    bool sizeWarned_ = false;
    long failedDraws_ = 0;
    bool clipSet_ = false;
    bool partialRedraw_ = false;
    bool barsShowBackground_ = false;
    bool canvasWanted_ = false;
    bool canvasFresh_ = false;
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0, canvasHeight_ = 0;

    struct ClipRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    ClipRect clip_;
    ClipRect damage_;      // the box of the frame being drawn
    ClipRect lastDamage_;  // the box of the last frame drawn
};

}  // namespace dw
