/*
 * Checks shiftJisToUtf8 on Shift-JIS byte strings: valid text, half-width katakana included, comes
 * out as UTF-8, and each byte or pair that gives no character becomes one REPLACEMENT_MARK while
 * conversion carries on with the bytes after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ShiftJis.h"

namespace {

struct ConversionCase {
    const char* name;
    std::string shiftJis;
    std::string utf8;
};

class ShiftJis : public testing::TestWithParam<ConversionCase> {};

TEST_P(ShiftJis, ConvertsToUtf8) {
    EXPECT_EQ(shiftJisToUtf8(GetParam().shiftJis), GetParam().utf8);
}

// A std::string so that + can join it with the string literals below.
const std::string MARK = REPLACEMENT_MARK;

// LeadByteWithoutTrail keeps the space after the mark, so a lead byte does not swallow the byte
// after it; LeadByteAtTheEnd shows that a lead byte with nothing after it still gives one mark.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShiftJis,
    testing::Values(ConversionCase{"Title", "\x83\x5e\x83\x43\x83\x67\x83\x8b", "タイトル"},
                    ConversionCase{"GameClear",
                                   "\x83\x51\x81\x5b\x83\x80\x83\x4e\x83\x8a\x83\x41\x81\x49",
                                   "ゲームクリア！"},
                    ConversionCase{"FloorCounter", "F10\x8a\x4b", "F10階"},
                    ConversionCase{"Ascii", "Tarvokin 1.0", "Tarvokin 1.0"},
                    ConversionCase{"HalfWidthKatakana", "\xb1\xb2", "ｱｲ"},
                    ConversionCase{"Empty", "", ""},
                    ConversionCase{"LoneInvalidByte", "\x80", MARK},
                    ConversionCase{"InvalidBytesAmongText",
                                   "A\xff"
                                   "B\xfd",
                                   "A" + MARK + "B" + MARK},
                    ConversionCase{"LeadByteAtTheEnd", "F1\x8a", "F1" + MARK},
                    ConversionCase{"LeadByteWithoutTrail", "\x83 x", MARK + " x"},
                    ConversionCase{"WellFormedPairWithoutCharacter", "\x85\x40Z", MARK + "Z"},
                    ConversionCase{"TextAfterAnInvalidByte", "\xa0\x83\x5e", MARK + "タ"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

TEST(ShiftJisLong, ConvertsTextLongerThanOneChunk) {
    // 600 kana (1,200 bytes) take 1,800 bytes of UTF-8, several times the converter's chunk.
    std::string shiftJis;
    std::string utf8;
    for (int i = 0; i < 600; ++i) {
        shiftJis += "\x83\x5e";
        utf8 += "タ";
    }
    // A bad byte after 1,200 good ones checks that the mark still lands at the very end.
    shiftJis += "\x80";
    utf8 += MARK;
    EXPECT_EQ(shiftJisToUtf8(shiftJis), utf8);
}

}  // namespace
