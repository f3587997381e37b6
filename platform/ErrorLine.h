#pragma once

// Writes "<program>: <what>[: <detail>]" as one line on standard error.
// A detail that runs over several lines is joined into one.
void writeErrorLine(const char* what, const char* detail);
