#include "platform/sdl/SdlTextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <string_view>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "platform/sdl/TextLayout.hpp"

namespace dw {

namespace {

// The asset with the full face, where the typeface is a cut of it ("" where it is whole).
constexpr std::string_view fullFontAsset = DW_FULL_FONT_ASSET;

// The character that starts at `at` in UTF-8 text, and `at` moved past it; 0 for a byte that
// starts none (it is skipped).
Uint32 nextCharacter(const std::string& text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(at++);
    if (first < 0x80) return first;
    int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    if (more == 0) return 0;
    Uint32 c = first & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at++) & 0x3F);
    }
    return c;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, const std::string& fontFile)
    : renderer_(renderer), textures_(32u << 20, 512) {
    // TTF_Init counts its callers, so several renderers can share it.
    if (TTF_Init() != 0) {
        Log::error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
        return;
    }
    // Set only after TTF_Init succeeded, so the destructor's TTF_Quit matches exactly one
    // successful start.
    ttfStarted_ = true;
    askedFontFile_ = fontFile;
}

// Tries the asked file, then the two built-in paths, and stops at the first that loads. fontTried_
// is set before the attempt, so a failed search is not repeated from disk on later calls.
void SdlTextCache::openFont() {
    if (fontTried_ || !ttfStarted_) return;
    fontTried_ = true;
    std::vector<std::string> candidates;
    if (!askedFontFile_.empty()) candidates.push_back(askedFontFile_);
    candidates.push_back(DW_FONT_FILE);
    candidates.push_back(DW_FALLBACK_FONT_FILE);
    for (auto& path : candidates) {
        if (loadFontFile(path)) return;
    }
    Log::error("text: no typeface could be loaded; labels will not show");
}

SdlTextCache::~SdlTextCache() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    clear();
    if (ttfStarted_) TTF_Quit();
}

bool SdlTextCache::readFontFile(const std::string& path, std::vector<unsigned char>& data) {
    // One read of the whole file: the typeface is 5 MB and start-up waits for it.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    data.clear();
    if (in) {
        std::streamoff size = in.tellg();
        if (size > 0) {
            data.resize(static_cast<size_t>(size));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
        }
    }
    if (data.empty()) {
        Log::warning("text: typeface " + path + " cannot be read");
        return false;
    }
    // Open it once to be sure it is a font before settling on it.
    TTF_Font* probe = TTF_OpenFontIndexRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, 16, 0);
    if (!probe) {
        Log::warning("text: typeface " + path + " is not usable: " + TTF_GetError());
        data.clear();
        return false;
    }
    TTF_CloseFont(probe);
    return true;
}

bool SdlTextCache::loadFontFile(const std::string& path) {
    std::vector<unsigned char> data;
    if (!readFontFile(path, data)) return false;
    fontData_ = std::move(data);
    fontFile_ = path;
    return true;
}

bool SdlTextCache::fullFontHere() {
    if (!fullFontData_.empty()) return true;
    const std::string name(fullFontAsset);
    if (name.empty() || fullFontBroken_) return false;
    std::string path, error;
    switch (Resources::instance().requestFile(name, path, error)) {
        case AssetFetcher::State::Here:
            if (!readFontFile(path, fullFontData_)) {
                fullFontBroken_ = true;
                Log::error("text: the full typeface " + path + " cannot be used; texts keep the characters there are");
                return false;
            }
            Log::line("text: the full typeface is in (" + std::to_string(fullFontData_.size()) + " bytes)");
            return true;
        case AssetFetcher::State::Coming:
            return false;
        case AssetFetcher::State::Failed:
            // The fetcher tries again; the texts are drawn again when it has it.
            logOnce("full face " + error, "text: the full typeface could not be fetched: " + error);
            return false;
    }
    return false;
}

bool SdlTextCache::covers(TTF_Font* font, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        Uint32 c = nextCharacter(text, at);
        // Line breaks and tabs are laid out, not drawn.
        if (c < 0x20) continue;
        if (!TTF_GlyphIsProvided32(font, c)) return false;
    }
    return true;
}

TTF_Font* SdlTextCache::font(int pixels, bool bold, bool full) {
    openFont();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->pixels == pixels && it->bold == bold && it->full == full) {
            fonts_.splice(fonts_.begin(), fonts_, it);
            return it->font;
        }
    }
    const std::vector<unsigned char>& data = full ? fullFontData_ : fontData_;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, pixels, 0) : nullptr;
    if (!f) {
        logOnce("font " + std::to_string(pixels),
                "text: font at " + std::to_string(pixels) + " px could not be opened: " + TTF_GetError());
        return nullptr;
    }
    // The typeface has no bold cut; SDL_ttf emboldens the outlines.
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts_.push_front({pixels, bold, full, f});
    while (fonts_.size() > maxFonts) {
        TTF_CloseFont(fonts_.back().font);
        fonts_.pop_back();
    }
    return f;
}

void SdlTextCache::logOnce(const std::string& key, const std::string& message) {
    // A label that fails fails again every frame; one line says it.
    if (failed_.size() > 1000) failed_.clear();
    if (failed_.insert(key).second) Log::error(message);
}

SDL_Texture* SdlTextCache::render(const std::string& text, int pixels, bool bold, int wrapWidth, TextAlign align,
                                  bool full) {
    TTF_Font* f = font(pixels, bold, full);
    if (!f) return nullptr;
    auto measure = [f](const std::string& piece) {
        int w = 0, h = 0;
        if (piece.empty() || TTF_SizeUTF8(f, piece.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    std::vector<std::string> lines = TextLayout::breakLines(text, wrapWidth, measure);
    std::string joined;
    bool anyInk = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += '\n';
        joined += lines[i];
        if (lines[i].find_first_not_of(" \t") != std::string::npos) anyInk = true;
    }
    if (!anyInk) return nullptr;
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // The lines are already broken; a wrap length of 0 makes SDL_ttf only honour the "\n"s.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, joined.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
        logOnce("render " + text, "text: \"" + text + "\" could not be rendered: " + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        logOnce("texture " + text, "text: texture for \"" + text + "\" could not be made: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SdlTextCache::Label SdlTextCache::label(const std::string& text, int pixels, bool bold, int wrapWidth,
                                        TextAlign align) {
    if (!ready() || text.empty() || pixels < 1) return {};
    if (text.size() > maxLabelBytes) return label(cut(text), pixels, bold, wrapWidth, align);
    if (pixels > maxPixels) pixels = maxPixels;
    if (wrapWidth < 0) wrapWidth = 0;
    std::string key = std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "/" +
                      std::to_string(static_cast<int>(align)) + "|" + text;
    // The full face has come for a label drawn without it: every such label is drawn again.
    if (lacking_.count(key) && fullFontHere()) {
        for (const std::string& drawn : lacking_) textures_.erase(drawn);
        lacking_.clear();
    }
    SDL_Texture* texture = textures_.find(key);
    if (!texture) {
        if (failed_.count("render " + text) || failed_.count("texture " + text)) return {};
        bool full = false;
        TTF_Font* cut = fullFontAsset.empty() ? nullptr : font(pixels, bold);
        if (cut && !covers(cut, text)) {
            full = fullFontHere();
            if (!full) {
                // Bounded like the failures: a text that changes every frame (a count with a rare
                // character) while the full face cannot come would add a key a frame.
                if (lacking_.size() >= maxLacking) lacking_.clear();
                lacking_.insert(key);
                if (!lackingLogged_) {
                    lackingLogged_ = true;
                    Log::line(
                        "text: \"" + Log::escape(Log::clip(text, 40)) +
                        "\" has characters the typeface lacks; drawn with those it has until the full face is in");
                }
            }
        }
        texture = render(text, pixels, bold, wrapWidth, align, full);
        if (!texture) return {};
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        textures_.insert(key, texture, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    }
    Label result;
    result.texture = texture;
    SDL_QueryTexture(texture, nullptr, nullptr, &result.width, &result.height);
    return result;
}

// Breaking and rendering grow faster than the text: 200,000 characters hold the frame for a
// minute. No label of the game comes near the cap; a longer text (from a file or a server)
// shows its beginning, cut at a character boundary.
std::string SdlTextCache::cut(const std::string& text) {
    std::string kept(Log::clip(text, maxLabelBytes));
    logOnce("cut " + std::to_string(text.size()) + " " + text.substr(0, 64),
            "text: a label of " + std::to_string(text.size()) + " bytes is cut to its first " +
                std::to_string(kept.size()) + " (\"" + Log::escape(Log::clip(text, 40)) + "...\")");
    return kept;
}

void SdlTextCache::clear() {
    textures_.clear();
    for (auto& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    failed_.clear();
    lacking_.clear();
}

}  // namespace dw
