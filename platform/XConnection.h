#pragma once

// Under X, a lost connection to the display (the server gone) ends the process as the kit's other
// fatal failures do, with one line and exit code -1, instead of Xlib's own report and exit code.
// Does nothing under any other video driver. SDL's video must have been started.
void watchXConnection();
