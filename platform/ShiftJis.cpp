#include "platform/ShiftJis.h"

#include <iconv.h>

#include <cerrno>

namespace {

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// How many bytes a character that iconv refused takes: a lead and a trail byte go together,
// anything else is one byte on its own.
std::size_t refusedLength(const char* at, std::size_t left) {
    if (left >= 2 && isLeadByte(static_cast<unsigned char>(at[0])) &&
        isTrailByte(static_cast<unsigned char>(at[1]))) {
        return 2;
    }
    return 1;
}

// Without a converter (a C library without code page 932) only ASCII can be shown.
std::string asciiOnly(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
        } else {
            out += REPLACEMENT_MARK;
            i += refusedLength(text.data() + i, text.size() - i);
        }
    }
    return out;
}

}  // namespace

std::string shiftJisToUtf8(std::string_view text) {
    iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return asciiOnly(text);
    }
    std::string out;
    // iconv takes a non-const input pointer but only reads through it.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char chunk[256];
    while (inLeft > 0) {
        char* outAt = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
        out.append(chunk, static_cast<std::size_t>(outAt - chunk));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ (not a character) or EINVAL (a lead byte at the very end).
            const std::size_t skip = refusedLength(in, inLeft);
            out += REPLACEMENT_MARK;
            in += skip;
            inLeft -= skip;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return out;
}
