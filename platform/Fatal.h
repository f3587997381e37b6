#pragma once

// Ends the process after a failure that the kit cannot go on from: one line on standard
// error, then exit code -1.
[[noreturn]] void fatalError(const char* what, const char* detail);
