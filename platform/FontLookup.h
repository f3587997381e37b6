#pragma once

#include <string>
#include <vector>

// A face that fontconfig offers: its file and the face's index within the file.
struct FontFace {
    std::string file;
    int index;
};

struct FaceSearch {
    // The scalable faces that cover Japanese, best first (fontconfig's order for a monospace face
    // with lang=ja). Empty when there is none.
    std::vector<FontFace> faces;
    // How many faces fontconfig lists in all: none where its configuration names no fonts.
    int listed;
};

// std::bad_alloc where fontconfig runs out of memory.
FaceSearch japaneseFaces();
