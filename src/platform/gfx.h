// The graphics, input and timer library, reached from one place.
//
// Every part of the game that draws, reads the keyboard or mouse, or loads an image includes this header and
// nothing else of the library. It also carries the few helpers that the game and its tests need around it:
// starting the library without a window, and a PNG loader that never applies a gamma curve.
#pragma once

#include <allegro.h>

#include <string>

// Screen size of the graphics mode in game pixels (800 by 600 in the game, whatever the window's factor); without
// a graphics mode (tests, tools) the game's own size stands in, so memory-bitmap tests see the same values.
int ScreenW();
int ScreenH();

// The whole factor by which the window shows the game, each game pixel a square of pixels (platform/scale.h). The
// screen size above and the pointer in game pixels are taken at it. GfxOpenWindow sets it; without a window it
// stays 1 unless set here (tests that look at the game through an enlarged window).
int GfxWindowFactor();
void GfxSetWindowFactor(int factor);

// Opens the window at `factor` times width by height (a full screen keeps the plain size), or gives the open
// window that size. What the library forgets with a new mode is set again: the title last set, the close button's
// callback, running on in the background (the turn's bell must sound behind other windows), and the pointer's
// range. False when the mode cannot be set, with the library's reason in allegro_error; the factor stays as it
// was.
bool GfxOpenWindow(int width, int height, int factor, bool fullScreen);

// The function the window's close button calls (from the library's own thread), for every window opened.
void GfxSetCloseButton(void (*callback)());

// Set the window's title. The window system is told only when the text differs from the one last set through
// here, or when `force` is given (a new window has the library's own title). True when the title was sent.
bool GfxSetWindowTitle(const std::string& title, bool force = false);

// Start the library with no graphics mode, no window and no input devices, for tests and tools.
// Memory bitmaps, colour conversion and image loading then work at the given colour depth.
// Returns false when the library cannot be started at all.
bool GfxStartHeadless(int depth);

// Stop what GfxStartHeadless started.
void GfxStopHeadless();

// Presses of the left mouse button are also noted from the library's input thread as they happen, so that a
// click shorter than the time between two samples of the button (a quick tap, a busy machine) is still seen.
// GfxWatchMousePresses starts the noting once the mouse is installed; GfxMouseEvent is what the library calls for
// every mouse event (tests call it to stand in for the input thread).
void GfxWatchMousePresses();
void GfxMouseEvent(int flags);
// Whether the left button went down since the last call; forgets it.
bool GfxTakeMousePress();

// Load a PNG image (no palette); null when the file is missing or unreadable.
BITMAP* LoadPng(const char* path);

// Save a bitmap as PNG; true on success. Used by the asset tool and by tests that keep screenshots.
bool SavePng(const char* path, BITMAP* bmp);
