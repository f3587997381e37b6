#pragma once

#include <string>
#include <string_view>

// The mark drawn for a byte, or a pair of bytes, that is not a Shift-JIS character: 〓, the
// customary mark for an unprintable character in Japanese text, which every Japanese face has.
constexpr char REPLACEMENT_MARK[] = "\xE3\x80\x93";

// Shift-JIS text (code page 932) as UTF-8. Every byte that does not start a character of the
// code page, and every well-formed pair that names no character, becomes REPLACEMENT_MARK.
std::string shiftJisToUtf8(std::string_view text);
