#include "platform/FontLookup.h"

#include <fontconfig/fontconfig.h>

namespace {

// Every Japanese face answers to lang=ja; the family only decides the order among them.
// (Asking for the Windows face's name alone would give a Latin face here.)
FcPattern* japanesePattern() {
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

bool coversJapanese(FcPattern* face) {
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(face, FC_LANG, 0, &languages) != FcResultMatch) {
        return false;
    }
    return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

bool isScalable(FcPattern* face) {
    FcBool scalable = FcFalse;
    return FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcTrue;
}

void addFace(FcPattern* face, std::vector<FontFace>& faces) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch) {
        return;
    }
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    faces.push_back({reinterpret_cast<const char*>(file), index});
}

}  // namespace

std::vector<FontFace> japaneseFaces() {
    std::vector<FontFace> faces;
    // A configuration of our own, destroyed at the end, so that nothing of fontconfig stays.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return faces;
    }
    FcPattern* pattern = japanesePattern();
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    if (sorted != nullptr) {
        for (int i = 0; i < sorted->nfont; ++i) {
            FcPattern* face = sorted->fonts[i];
            if (coversJapanese(face) && isScalable(face)) {
                addFace(face, faces);
            }
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return faces;
}
