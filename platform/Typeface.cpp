#include "platform/Typeface.h"

#include <new>

#include "platform/FontLookup.h"
#include "platform/OutOfMemory.h"

namespace {

// A face counts only if it has these: the kana and kanji of the game's texts, the full-width
// exclamation mark, the digits and the mark drawn for bytes that are no characters.
constexpr char32_t REQUIRED_GLYPHS[] = U"タイトルゲームクリア！F0123456789階〓";

bool hasRequiredGlyphs(TTF_Font* font) {
    for (const char32_t* c = REQUIRED_GLYPHS; *c != U'\0'; ++c) {
        if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(*c)) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

TTF_Font* openJapaneseFace(int pixels, std::string& file, bool* noFontsAtAll) {
    const FaceSearch search = japaneseFaces();
    if (noFontsAtAll != nullptr) {
        *noFontsAtAll = search.listed == 0;
    }
    for (const FontFace& face : search.faces) {
        TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
        if (font == nullptr) {
            // A face that cannot be read is passed over; memory that runs out fails them all.
            if (saysOutOfMemory(TTF_GetError())) {
                throw std::bad_alloc();
            }
            continue;
        }
        if (hasRequiredGlyphs(font)) {
            file = face.file;
            return font;
        }
        TTF_CloseFont(font);
    }
    return nullptr;
}
