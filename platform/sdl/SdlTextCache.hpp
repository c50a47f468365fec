#pragma once
#include <list>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Text.hpp"
#include "platform/sdl/SdlTextureLru.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace dw {

// Labels rendered with SDL_ttf into textures, and the fonts behind them.
//
// Text is rendered white and tinted when drawn, so a label fading in or changing colour
// reuses one texture instead of making one per frame. Fonts are opened per pixel size (and
// bold) from one copy of the font file in memory; both fonts and textures are bounded.
//
// Where the typeface is a cut of a fuller face (the browser's page packs only the characters
// of the game's own texts), a text with a character outside the cut (a player's name, a rare
// ideograph) has the full face fetched as an asset and is drawn with it; until it is here the
// text is drawn with the characters there are, and drawn again once it arrives.
class SdlTextCache {
public:
    struct Label {
        SDL_Texture* texture = nullptr;  // owned by the cache, valid until the next label()
        int width = 0;
        int height = 0;
    };

    // fontFile: "" picks the game's typeface (then the fallback).
    SdlTextCache(SDL_Renderer* renderer, const std::string& fontFile);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The typeface is read when the first text is drawn (a splash that shows none never
    // waits for 5 MB); these read it now if it was not yet.
    bool ready() {
        openFont();
        return !fontData_.empty();
    }
    const std::string& fontFile() {
        openFont();
        return fontFile_;
    }

    // The text broken into lines no wider than wrapWidth (0: only at "\n"), each line aligned
    // within the block; an empty label when there is nothing to show or rendering failed.
    Label label(const std::string& text, int pixels, bool bold, int wrapWidth, TextAlign align);

    static constexpr int maxPixels = 512;
    // The most of a label's text that is laid out and drawn.
    static constexpr size_t maxLabelBytes = 4096;
    static constexpr size_t maxFonts = 16;
    void setBudget(size_t bytes, size_t maxCount) { textures_.setBudget(bytes, maxCount); }
    size_t textureBytes() const { return textures_.bytes(); }
    size_t textureCount() const { return textures_.count(); }
    void clear();

private:
    struct Font {
        int pixels = 0;
        bool bold = false;
        bool full = false;  // the full face
        _TTF_Font* font = nullptr;
    };
    void openFont();
    bool loadFontFile(const std::string& path);
    static bool readFontFile(const std::string& path, std::vector<unsigned char>& data);
    _TTF_Font* font(int pixels, bool bold, bool full = false);
    // Whether the font has a glyph for every character of the text.
    static bool covers(_TTF_Font* font, const std::string& text);
    // Whether the full face is in memory; asks for it (once fetched, it is read here).
    bool fullFontHere();
    SDL_Texture* render(const std::string& text, int pixels, bool bold, int wrapWidth, TextAlign align, bool full);
    std::string cut(const std::string& text);
    void logOnce(const std::string& key, const std::string& message);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    std::string askedFontFile_;
    bool fontTried_ = false;
    std::string fontFile_;
    std::vector<unsigned char> fontData_;
    std::vector<unsigned char> fullFontData_;
    bool fullFontBroken_ = false;
    bool lackingLogged_ = false;
    // Labels drawn without some of their characters, drawn again when the full face comes.
    std::unordered_set<std::string> lacking_;
    static constexpr size_t maxLacking = 1000;
    std::list<Font> fonts_;  // front: most recently used
    SdlTextureLru textures_;
    std::unordered_set<std::string> failed_;
};

}  // namespace dw
