#pragma once

// Writes "<program>: <what>[: <detail>]" as one line on standard error, cut at 4 KiB. A detail
// that runs over several lines is joined into one. Allocates nothing.
void writeErrorLine(const char* what, const char* detail);
