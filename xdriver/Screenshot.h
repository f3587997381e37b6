#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A screenshot: 0x00RRGGBB pixels, row after row.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Writes a binary PPM, for looking at by eye.
    bool savePpm(const std::string& path) const;
};
