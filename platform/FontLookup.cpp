#include "platform/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <new>

namespace {

// Every Japanese face answers to lang=ja; the family only decides the order among them.
// (Asking for the Windows face's name alone would give a Latin face here.) Null where fontconfig
// could not allocate it.
FcPattern* japanesePattern() {
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* languages = FcLangSetCreate();
    const bool made =
        pattern != nullptr && languages != nullptr &&
        FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja")) &&
        FcPatternAddLangSet(pattern, FC_LANG, languages) &&
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace")) &&
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (languages != nullptr) {
        FcLangSetDestroy(languages);
    }
    if (!made && pattern != nullptr) {
        FcPatternDestroy(pattern);
        pattern = nullptr;
    }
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

// Everything of fontconfig that a lookup holds, destroyed on every way out.
struct Lookup {
    FcConfig* config = nullptr;
    FcPattern* pattern = nullptr;
    FcFontSet* sorted = nullptr;

    Lookup() = default;
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;
    ~Lookup() {
        if (sorted != nullptr) {
            FcFontSetDestroy(sorted);
        }
        if (pattern != nullptr) {
            FcPatternDestroy(pattern);
        }
        if (config != nullptr) {
            FcConfigDestroy(config);
        }
    }
};

int listedFaces(FcConfig* config) {
    int listed = 0;
    for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* fonts = FcConfigGetFonts(config, set);
        listed += fonts != nullptr ? fonts->nfont : 0;
    }
    return listed;
}

}  // namespace

FaceSearch japaneseFaces() {
    Lookup lookup;
    // A configuration of our own, destroyed at the end, so that nothing of fontconfig stays.
    // Without a configuration file fontconfig falls back on a built-in one; it returns none only
    // where it could not allocate one.
    lookup.config = FcInitLoadConfigAndFonts();
    lookup.pattern = lookup.config != nullptr ? japanesePattern() : nullptr;
    if (lookup.pattern == nullptr) {
        throw std::bad_alloc();
    }
    FcConfigSubstitute(lookup.config, lookup.pattern, FcMatchPattern);
    FcDefaultSubstitute(lookup.pattern);
    FcResult result = FcResultNoMatch;
    lookup.sorted = FcFontSort(lookup.config, lookup.pattern, FcFalse, nullptr, &result);
    if (lookup.sorted == nullptr && result == FcResultOutOfMemory) {
        throw std::bad_alloc();
    }
    FaceSearch search{{}, listedFaces(lookup.config)};
    for (int i = 0; lookup.sorted != nullptr && i < lookup.sorted->nfont; ++i) {
        FcPattern* face = lookup.sorted->fonts[i];
        if (coversJapanese(face) && isScalable(face)) {
            addFace(face, search.faces);
        }
    }
    return search;
}
