/*
 * Compares sortAscending with std::sort over the first n elements of each case. Elements past n
 * must stay where they are. The cases cover n of 0 and 1, reversed input, duplicates, negatives
 * and a partial prefix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dungeon/SortAscending.h"

namespace {

struct SortCase {
    std::vector<int> values;
    int n;  // how many of them to sort; the rest must stay as they are
};

class SortAscending : public testing::TestWithParam<SortCase> {};

TEST_P(SortAscending, SortsTheFirstNInPlace) {
    const SortCase& c = GetParam();
    std::vector<int> expected = c.values;
    // Only the prefix is sorted: {9, 1, 8, 0, -3} with n = 3 becomes {1, 8, 9, 0, -3}.
    std::sort(expected.begin(), expected.begin() + c.n);
    std::vector<int> values = c.values;
    sortAscending(values.data(), c.n);
    EXPECT_EQ(values, expected);
}

INSTANTIATE_TEST_SUITE_P(Arrays, SortAscending,
                         testing::Values(SortCase{{4, 3}, 0}, SortCase{{7, 1}, 1},
                                         SortCase{{14, 12, 9, 5, 3, 1}, 6},
                                         SortCase{{7, 2, 9, 4, 11, 13}, 6},
                                         SortCase{{3, 1, 3, 1, 2}, 5}, SortCase{{-1, 5, 0, -7}, 4},
                                         SortCase{{9, 1, 8, 0, -3}, 3}));

}  // namespace
