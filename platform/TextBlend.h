#pragma once

#include <cstdint>
#include <vector>

#include "platform/BackBuffer.h"

// A rendered string: ARGB pixels (alpha = coverage), row after row.
struct RenderedText {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// Blends `text` into the buffer with its top-left corner at (x, y), clipped to the buffer.
void blendText(BackBuffer& buffer, int x, int y, const RenderedText& text);
