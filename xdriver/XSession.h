#pragma once

// Everything for driving the program under a private Xvfb: the server, the program as a child,
// the X client, screenshots, the count of presents, and frames read while the program is stopped.

#include "xdriver/GameProcess.h"
#include "xdriver/PresentWatch.h"
#include "xdriver/Screenshot.h"
#include "xdriver/StillFrame.h"
#include "xdriver/TempDir.h"
#include "xdriver/Wait.h"
#include "xdriver/XClient.h"
#include "xdriver/Xvfb.h"
