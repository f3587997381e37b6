#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "xdriver/PresentWatch.h"
#include "xdriver/Screenshot.h"
#include "xdriver/Wait.h"
#include "xdriver/XClient.h"

// What a window showed, and how many presents the server had carried out when it showed it.
struct StillFrame {
    long presents = 0;
    Screenshot shot;
};

// Reads the window of a program that sends the server nothing meanwhile (stopped with SIGSTOP):
// a screenshot between two counts of the presents that agree, so that it shows the state after
// exactly that many presents. The server handles each request whole and in order, so the count,
// the screenshot and the second count follow each other there as they do here. While the server
// still carries out what the program sent before it stopped, the counts can differ; then it
// tries again, at most `timeout`. None if they never agree.
std::optional<StillFrame> readStillFrame(PresentWatch& presents, XClient& client, Window window,
                                         Milliseconds timeout = 20s);
