#include <gtest/gtest.h>

#include "app/KeyTracker.h"
#include "tests/support/FakeKit.h"

namespace {

// The tracker's snapshots last for the whole program; bring them back to all-up.
void settleAllUp() {
    resetKit();
    keyUpdate();
    keyUpdate();
    resetKit();
}

TEST(KeyTracker, KeyDownAtFirstSnapshotReadsNewlyPressed) {
    settleAllUp();
    kit().keyFrames.push_back(keysDown({KEY_Z}));
    keyUpdate();
    EXPECT_EQ(keyState(KEY_Z), KEY_PRESSED);
    EXPECT_TRUE(keyIs(KEY_Z, KEY_PRESSED));
    EXPECT_EQ(keyState(KEY_X), KEY_UP);
}

TEST(KeyTracker, HeldThreeFramesThenLetGo) {
    settleAllUp();
    for (int i = 0; i < 3; ++i) {
        kit().keyFrames.push_back(keysDown({KEY_C}));
    }
    const int expected[] = {KEY_PRESSED, KEY_HELD, KEY_HELD, KEY_RELEASED, KEY_UP, KEY_UP};
    for (int state : expected) {
        keyUpdate();
        EXPECT_EQ(keyState(KEY_C), state);
    }
}

TEST(KeyTracker, MouseEntriesComeFromTwoSeparateReads) {
    settleAllUp();
    // First read gives entry 256 (right button), the second entry 257 (left button).
    kit().mouseAnswers = {MOUSE_RIGHT | MOUSE_LEFT, MOUSE_RIGHT};
    keyUpdate();
    EXPECT_EQ(keyState(KEY_MOUSE_RIGHT), KEY_PRESSED);
    EXPECT_EQ(keyState(KEY_MOUSE_LEFT), KEY_UP);
    kit().mouseAnswers = {MOUSE_MIDDLE, MOUSE_LEFT | MOUSE_MIDDLE};
    keyUpdate();
    EXPECT_EQ(keyState(KEY_MOUSE_RIGHT), KEY_RELEASED);
    EXPECT_EQ(keyState(KEY_MOUSE_LEFT), KEY_PRESSED);
    EXPECT_EQ(kit().mouseReads, 4);
    EXPECT_EQ(kit().keyReads, 2);
}

TEST(KeyTracker, PressBetweenSnapshotsIsNotSeen) {
    settleAllUp();
    // Nothing down at either reading: the press in between leaves no trace.
    keyUpdate();
    keyUpdate();
    EXPECT_EQ(keyState(KEY_UP_ARROW), KEY_UP);
}

}  // namespace
