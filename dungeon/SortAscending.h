#pragma once

// Sorts the first n values ascending in place.
void sortAscending(int* values, int n);
