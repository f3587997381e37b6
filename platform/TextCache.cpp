/*
 * Renders Shift-JIS strings through SDL_ttf into copied ARGB pixels, kept in a map keyed by text
 * and colour. find looks the key up, clears the whole map once it holds MAX_ENTRIES, then renders
 * and stores the text. A failed rendering step gives a 0 x 0 result, which is cached like any
 * other.
 */
#include "platform/TextCache.h"

#include <cstring>

#include "platform/ShiftJis.h"

namespace {

// Texts that change every frame (a counter, say) would otherwise pile up without end; past this
// many the cache starts afresh, which costs one rendering of each text still in use.
constexpr std::size_t MAX_ENTRIES = 256;

std::string keyOf(const char* text, ColorCode color) {
    std::string key(text);
    // The zero byte ends the text, so the colour's raw bytes after it cannot run together with the
    // text into another key.
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&color), sizeof color);
    return key;
}

RenderedText copyPixels(SDL_Surface* surface) {
    RenderedText text{surface->w, surface->h, {}};
    text.pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
    for (int row = 0; row < surface->h; ++row) {
        // Surface rows may be padded, so each row is copied separately: w * 4 bytes starting at
        // row * pitch.
        std::memcpy(text.pixels.data() + static_cast<std::size_t>(row) * surface->w,
                    static_cast<const char*>(surface->pixels) + row * surface->pitch,
                    static_cast<std::size_t>(surface->w) * 4);
    }
    return text;
}

}  // namespace

TextCache::TextCache(TTF_Font* font) : font(font) {}

const RenderedText& TextCache::find(const char* text, ColorCode color) {
    std::string key = keyOf(text, color);
    auto found = entries.find(key);
    if (found != entries.end()) {
        return found->second;
    }
    if (entries.size() >= MAX_ENTRIES) {
        // References returned by earlier calls stay usable only until this clear.
        entries.clear();
    }
    return entries.emplace(std::move(key), render(text, color)).first->second;
}

RenderedText TextCache::render(const char* text, ColorCode color) const {
    const std::string utf8 = shiftJisToUtf8(text);
    if (utf8.empty()) {
        return {0, 0, {}};
    }
    // 0x00RRGGBB is split into its bytes; the glyph coverage comes back as the blended surface's
    // alpha.
    const SDL_Color ink{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                        static_cast<Uint8>(color), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), ink);
    if (rendered == nullptr) {
        return {0, 0, {}};
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) {
        return {0, 0, {}};
    }
    RenderedText result = copyPixels(argb);
    SDL_FreeSurface(argb);
    return result;
}
