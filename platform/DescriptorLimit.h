#pragma once

// Whether the process has run out of file descriptors: fewer than `needed` can still be opened
// under its limit (RLIMIT_NOFILE). Libraries that fail for want of one seldom say so (SDL's X11
// driver reports only "x11 not available"), so a failed step asks here.
bool fewerDescriptorsFree(int needed);  // `needed` up to 8
