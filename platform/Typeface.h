#pragma once

#include <SDL2/SDL_ttf.h>

#include <string>

// The pixel size of the kit's default face.
constexpr int DEFAULT_FONT_PIXELS = 16;

// Opens the first Japanese face that fontconfig offers and that really has the glyphs the game
// draws, at `pixels`. On success `file` names it; on failure the result is null and nothing stays
// open, and `noFontsAtAll` (if given) says whether fontconfig lists no fonts of any kind;
// std::bad_alloc where memory runs out. TTF_Init must have run.
TTF_Font* openJapaneseFace(int pixels, std::string& file, bool* noFontsAtAll = nullptr);
