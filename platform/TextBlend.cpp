/*
 * Composites ARGB text pixels onto a back buffer, clipping the text's rectangle to the buffer and
 * mixing each colour channel by the text pixel's alpha.
 */
#include "platform/TextBlend.h"

#include <algorithm>

namespace {

std::uint32_t mixChannel(std::uint32_t source, std::uint32_t target, std::uint32_t alpha,
                         int shift) {
    const std::uint32_t s = (source >> shift) & 0xff;
    const std::uint32_t t = (target >> shift) & 0xff;
    // The +127 rounds the division: s 255, t 0 and alpha 128 give (32640 + 127) / 255 = 128.
    return ((s * alpha + t * (255 - alpha) + 127) / 255) << shift;
}

std::uint32_t blendPixel(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t alpha = source >> 24;
    if (alpha == 0) {
        return target;
    }
    if (alpha == 255) {
        // Opaque text replaces the pixel and drops its alpha byte; the mixed case likewise yields
        // only the three colour channels.
        return source & 0xffffff;
    }
    return mixChannel(source, target, alpha, 16) | mixChannel(source, target, alpha, 8) |
           mixChannel(source, target, alpha, 0);
}

}  // namespace

void blendText(BackBuffer& buffer, int x, int y, const RenderedText& text) {
    // In 64 bits, so that a position near the int limits cannot overflow.
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right =
        std::min<long long>(static_cast<long long>(x) + text.width, buffer.width);
    const long long bottom =
        std::min<long long>(static_cast<long long>(y) + text.height, buffer.height);
    for (long long row = top; row < bottom; ++row) {
        // Subtracting y and x maps buffer coordinates back into the text, so text placed at x = -3
        // shows from text column 3.
        const std::uint32_t* source = text.pixels.data() + (row - y) * text.width;
        std::uint32_t* target = buffer.pixels + row * buffer.width;
        for (long long column = left; column < right; ++column) {
            target[column] = blendPixel(source[column - x], target[column]);
        }
    }
}
