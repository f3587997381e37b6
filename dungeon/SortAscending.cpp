#include "dungeon/SortAscending.h"

namespace {

void swapValues(int* a, int* b) {
    const int kept = *a;
    *a = *b;
    *b = kept;
}

}  // namespace

// A bubble sort that always makes every pass: the room list is at most ten entries long.
void sortAscending(int* values, int n) {
    for (int i = n - 1; i >= 0; --i) {
        for (int j = 0; j < i; ++j) {
            if (values[j] > values[j + 1]) {
                swapValues(&values[j], &values[j + 1]);
            }
        }
    }
}
