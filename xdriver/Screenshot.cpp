/*
 * Saves a screenshot as a binary PPM image.
 */
#include "xdriver/Screenshot.h"

#include <fstream>

bool Screenshot::savePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (std::uint32_t p : pixels) {
        // Narrowing to char keeps one byte each of red, green and blue; the top byte is dropped.
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                             static_cast<char>(p)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}
