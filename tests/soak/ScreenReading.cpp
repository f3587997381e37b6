#include "tests/soak/ScreenReading.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const std::string TITLE_TEXT = "\x83\x5e\x83\x43\x83\x67\x83\x8b";
const std::string CLEAR_TEXT = "\x83\x51\x81\x5b\x83\x80\x83\x4e\x83\x8a\x83\x41\x81\x49";
const std::string COUNTER_END = "\x8a\x4b";

void saw(ScreenReading& reading, Screen screen) {
    reading.screen = screen;
    ++reading.scenesDrawn;
}

// "F%d階"; anything else reads as no counter at all.
std::optional<int> counterOf(const std::string& text) {
    if (text.size() < 3 || text[0] != 'F' ||
        text.compare(text.size() - COUNTER_END.size(), COUNTER_END.size(), COUNTER_END) != 0) {
        return std::nullopt;
    }
    const std::string digits = text.substr(1, text.size() - 1 - COUNTER_END.size());
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0') {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Most calls are rectangles and colours, whose names differ in length from the texts' ones:
// comparing the lengths first keeps a frame of the whole-floor map quick to read.
bool is(const std::string& op, std::string_view name) {
    return op.size() == name.size() && op == name;
}

}  // namespace

ScreenReading readScreen(const std::vector<KitCall>& calls) {
    ScreenReading reading;
    for (const KitCall& call : calls) {
        if (is(call.op, "DrawTextAt") && call.text == TITLE_TEXT) {
            saw(reading, Screen::Title);
        } else if (is(call.op, "DrawTextAt") && call.text == CLEAR_TEXT) {
            saw(reading, Screen::Clear);
        } else if (is(call.op, "DrawTextFormatted")) {
            saw(reading, Screen::Play);
            reading.counter = counterOf(call.text);
        }
    }
    return reading;
}

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::Title:
            return "title";
        case Screen::Play:
            return "play";
        case Screen::Clear:
            return "clear";
        case Screen::None:
            break;
    }
    return "nothing";
}
