/*
 * Tests the grid motion of Actor and Enemy. A step moves the cell at once and sets a pixel offset
 * of 64 per cell, signed like the step. Each updateMotion call then takes 4 off that offset until
 * one last call clears moving. Enemy adds an alive flag that the motion calls leave alone.
 */
#include <gtest/gtest.h>

#include <utility>

#include "dungeon/Actor.h"

namespace {

TEST(Actor, BuiltAtRest) {
    const Actor atOrigin;
    EXPECT_EQ(atOrigin.getX(), 0);
    EXPECT_EQ(atOrigin.getY(), 0);
    EXPECT_EQ(atOrigin.ox, 0);
    EXPECT_EQ(atOrigin.oy, 0);
    EXPECT_EQ(atOrigin.moving, 0);
    const Actor placed(12, 7);
    EXPECT_EQ(placed.getX(), 12);
    EXPECT_EQ(placed.getY(), 7);
    EXPECT_EQ(placed.moving, 0);
    const Enemy enemy;
    EXPECT_EQ(enemy.getX(), 0);
    EXPECT_EQ(enemy.getY(), 0);
    EXPECT_EQ(enemy.ox, 0);
    EXPECT_EQ(enemy.oy, 0);
    EXPECT_EQ(enemy.moving, 0);
    EXPECT_EQ(enemy.alive, 0);
}

class ActorGlide : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ActorGlide, SixteenFramesOfFourPixelsThenAtRest) {
    const auto [dx, dy] = GetParam();
    Actor actor(5, 5);
    actor.step(dx, dy);
    EXPECT_EQ(actor.getX(), 5 + dx);
    EXPECT_EQ(actor.getY(), 5 + dy);
    EXPECT_EQ(actor.ox, dx * 64);
    EXPECT_EQ(actor.oy, dy * 64);
    EXPECT_EQ(actor.moving, 1);
    // Sixteen updates bring the offsets to zero with moving still 1. Only the seventeenth clears
    // it, and later updates change nothing.
    for (int frame = 1; frame <= 16; ++frame) {
        actor.updateMotion();
        EXPECT_EQ(actor.ox, dx * (64 - 4 * frame)) << "frame " << frame;
        EXPECT_EQ(actor.oy, dy * (64 - 4 * frame)) << "frame " << frame;
        EXPECT_EQ(actor.moving, 1) << "frame " << frame;
    }
    actor.updateMotion();
    EXPECT_EQ(actor.moving, 0);
    actor.updateMotion();
    EXPECT_EQ(actor.moving, 0);
    EXPECT_EQ(actor.ox, 0);
    EXPECT_EQ(actor.oy, 0);
    EXPECT_EQ(actor.getX(), 5 + dx);
    EXPECT_EQ(actor.getY(), 5 + dy);
}

// Diagonal steps shrink both offsets together, one per axis.
INSTANTIATE_TEST_SUITE_P(EveryDirection, ActorGlide,
                         testing::Values(std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1},
                                         std::pair{0, -1}, std::pair{1, 1}, std::pair{-1, -1},
                                         std::pair{1, -1}, std::pair{-1, 1}));

TEST(Actor, StepInPlaceRestsAtTheNextFrame) {
    Actor actor(9, 4);
    // A zero step still sets moving, which the next update clears since there is no offset to
    // shrink.
    actor.step(0, 0);
    EXPECT_EQ(actor.getX(), 9);
    EXPECT_EQ(actor.getY(), 4);
    EXPECT_EQ(actor.ox, 0);
    EXPECT_EQ(actor.oy, 0);
    EXPECT_EQ(actor.moving, 1);
    actor.updateMotion();
    EXPECT_EQ(actor.moving, 0);
    EXPECT_EQ(actor.ox, 0);
    EXPECT_EQ(actor.oy, 0);
    EXPECT_EQ(actor.getX(), 9);
    EXPECT_EQ(actor.getY(), 4);
}

TEST(Actor, StepDuringAGlideReplacesTheOffsets) {
    Actor actor(5, 5);
    actor.step(1, 0);
    for (int frame = 0; frame < 11; ++frame) {
        actor.updateMotion();
    }
    // Eleven updates of 4 from 64 leave 20.
    ASSERT_EQ(actor.ox, 20);
    actor.step(1, 0);
    EXPECT_EQ(actor.getX(), 7);
    // 64 rather than 84: a new step sets the offsets afresh instead of adding to what is left.
    EXPECT_EQ(actor.ox, 64);
    EXPECT_EQ(actor.oy, 0);
    EXPECT_EQ(actor.moving, 1);
}

TEST(Actor, SetPosDuringAGlideMovesOnlyTheCell) {
    Enemy enemy(5, 5);
    enemy.alive = 1;
    enemy.step(-1, 1);
    enemy.updateMotion();
    enemy.setPos(7, 3);
    EXPECT_EQ(enemy.getX(), 7);
    EXPECT_EQ(enemy.getY(), 3);
    // One update after step(-1, 1) turned -64 and 64 into -60 and 60; setPos kept them and the
    // alive flag.
    EXPECT_EQ(enemy.ox, -60);
    EXPECT_EQ(enemy.oy, 60);
    EXPECT_EQ(enemy.moving, 1);
    EXPECT_EQ(enemy.alive, 1);
}

}  // namespace
