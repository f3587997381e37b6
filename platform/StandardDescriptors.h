#pragma once

// A program started with standard input, output or error closed (`tarvokin 2>&-`) would give
// those numbers to the first files it opens: the lock, or the connection to the X server, into
// which every line meant for standard error would then be written. Each of descriptors 0, 1 and
// 2 that is closed is opened on `nullDevice` (0 for reading, 1 and 2 for writing), so that what
// is written there is lost harmlessly; where that cannot be opened, on an end of a pipe whose
// other end is closed (reading finds the end of the file, writing fails with EPIPE). False where
// neither could be had. Call it before anything is opened.
bool openMissingStandardDescriptors(const char* nullDevice = "/dev/null");
