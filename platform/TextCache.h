#pragma once

#include <SDL2/SDL_ttf.h>

#include <string>
#include <unordered_map>

#include "platform/TextBlend.h"

// Strings rendered in one face, kept by text and colour, so that a text drawn every frame is
// rendered once. The face stays the caller's.
class TextCache {
  public:
    explicit TextCache(TTF_Font* font);

    // The rendering of Shift-JIS `text` in `color` (0x00RRGGBB); width 0 for an empty text.
    const RenderedText& find(const char* text, ColorCode color);

    std::size_t size() const { return entries.size(); }

  private:
    RenderedText render(const char* text, ColorCode color) const;

    TTF_Font* font;
    std::unordered_map<std::string, RenderedText> entries;
};
