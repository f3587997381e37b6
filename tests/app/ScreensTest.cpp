/*
 * Drives Title and Clear through the fake kit. Each test first puts Z into a known tracker state,
 * then calls update and checks the returned scene and the recorded DrawTextAt calls. The scenes
 * rely on keyIs, so only KEY_PRESSED should change the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/KeyTracker.h"
#include "scenes/Clear.h"
#include "scenes/Play.h"
#include "scenes/Title.h"
#include "tests/support/FakeKit.h"

namespace {

// Sets up the tracker so that Z reads as `state` in the next frame.
void zReads(int state) {
    // The first keyboard frame is the previous snapshot and the second is the current one; two
    // keyUpdate calls make the tracker compare them. For example, KEY_RELEASED means Z is down
    // before and up now.
    resetKit();
    const bool before = state == KEY_HELD || state == KEY_RELEASED;
    const bool now = state == KEY_HELD || state == KEY_PRESSED;
    kit().keyFrames = {before ? keysDown({KEY_Z}) : KeyBoard{},
                       now ? keysDown({KEY_Z}) : KeyBoard{}};
    keyUpdate();
    keyUpdate();
    // Clearing the log leaves only the scenes' own calls to count.
    kit().calls.clear();
    // Set before any scene is built, because a Play built by a press draws random numbers in
    // placeEnemies.
    useRealRandom(1);
    ASSERT_EQ(keyState(KEY_Z), state);
}

// The size checks in the first test confirm that each \x escape read exactly two hex digits: 8 and
// 14 bytes.
const std::string TITLE_BYTES = "\x83\x5e\x83\x43\x83\x67\x83\x8b";
const std::string CLEAR_BYTES = "\x83\x51\x81\x5b\x83\x80\x83\x4e\x83\x8a\x83\x41\x81\x49";

// With Z up, both update calls return their own scene, and the two draws are the only DrawTextAt
// calls in the log.
TEST(Screens, DrawTheirShiftJisTextInBlackAt100) {
    zReads(KEY_UP);
    Title title;
    EXPECT_EQ(title.update(), &title);
    Clear clear;
    EXPECT_EQ(clear.update(), &clear);
    const std::vector<KitCall> texts = callsTo("DrawTextAt");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (KitCall{"DrawTextAt", {100, 100, 0, 0}, TITLE_BYTES}));
    EXPECT_EQ(texts[1], (KitCall{"DrawTextAt", {100, 100, 0, 0}, CLEAR_BYTES}));
    EXPECT_EQ(TITLE_BYTES.size(), 8u);
    EXPECT_EQ(CLEAR_BYTES.size(), 14u);
}

TEST(Screens, NewlyPressedZOnTheTitleStartsAGameAndStillDrawsTheTitle) {
    zReads(KEY_PRESSED);
    Title title;
    // The unique_ptr takes the returned scene, as the scene manager would.
    std::unique_ptr<Scene> next(title.update());
    EXPECT_NE(next.get(), &title);
    EXPECT_NE(dynamic_cast<Play*>(next.get()), nullptr);
    EXPECT_EQ(callsTo("DrawTextAt").size(), 1u);
}

TEST(Screens, NewlyPressedZOnTheClearScreenReturnsToTheTitle) {
    zReads(KEY_PRESSED);
    Clear clear;
    std::unique_ptr<Scene> next(clear.update());
    EXPECT_NE(dynamic_cast<Title*>(next.get()), nullptr);
    EXPECT_EQ(callsTo("DrawTextAt").size(), 1u);
}

class ZNotNewlyPressed : public ::testing::TestWithParam<int> {};

// KEY_HELD is included to show that a Z held over from an earlier frame does not count as a press.
TEST_P(ZNotNewlyPressed, LeavesBothScreensInPlace) {
    zReads(GetParam());
    Title title;
    EXPECT_EQ(title.update(), &title);
    Clear clear;
    EXPECT_EQ(clear.update(), &clear);
}

INSTANTIATE_TEST_SUITE_P(HeldReleasedOrUp, ZNotNewlyPressed,
                         ::testing::Values(KEY_HELD, KEY_RELEASED, KEY_UP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == KEY_HELD       ? std::string("Held")
                                    : info.param == KEY_RELEASED ? std::string("Released")
                                                                 : std::string("Up");
                         });

TEST(Screens, OtherKeysAndMouseButtonsDoNothing) {
    resetKit();
    kit().keyFrames = {KeyBoard{}, keysDown({KEY_X, KEY_C, KEY_UP_ARROW, KEY_LEFT_ARROW,
                                             KEY_RIGHT_ARROW, KEY_DOWN_ARROW, 28, 57})};
    // Each keyUpdate makes two mouse reads, so in the second frame the right button and the left
    // button both read as newly pressed.
    kit().mouseAnswers = {0, 0, MOUSE_RIGHT, MOUSE_LEFT};
    keyUpdate();
    keyUpdate();
    Title title;
    EXPECT_EQ(title.update(), &title);
    Clear clear;
    EXPECT_EQ(clear.update(), &clear);
}

}  // namespace
