// Start-up and shutdown of the program.
//
// Init brings up the graphics library, input and the 60-per-second timer, loads the fonts and images, cuts the
// tiles, lays out the sea, creates the widgets, the shop offers, the ports and the whale, in that order. When a step fails (no graphics mode, a missing or unreadable file) it stops there and returns
// false; StartupError() then names the step, or the file with every place it was looked for (platform/data_files.h).
// Exit releases whatever was acquired, each object exactly once, and may be called after a failed Init.
#pragma once

#include <functional>
#include <string>

bool Init(int width, int height, bool fullScreen);
void Exit();

// The part of Init after the library is up: fonts, images, tiles, the sea, the widgets, the offers, the ports
// and the whale. Also runs without a graphics mode (the buffer then has the game's own size).
bool LoadGame();
// Everything LoadGame made, released once; safe after a LoadGame that stopped half-way.
void ReleaseGame();

// What made Init fail, as one sentence for the player.
const std::string& StartupError();

// Show a start-up failure on standard error and in a message box.
void ReportStartupError();

// The window's factor at start: the desktop's largest (platform/scale.h) for a window, 1 for a full screen.
int StartWindowFactor(bool fullScreen, int desktopScale);

// Run a start-up step that can fail for a moment, up to `tries` times. After a failed try `release` hands back
// whatever that try took, and the next try follows a pause that starts at `firstPauseMs` and doubles each time.
// True as soon as one try succeeds.
bool RetryStep(const std::function<bool()>& step, const std::function<void()>& release, int tries,
               int firstPauseMs);

// The sentence for a graphics library that did not start: the library's own reason, or, when it gives none
// (its X11 start says nothing when the display refuses the connection), one of ours naming the display.
std::string LibraryStartError(const char* reason, const char* display);

// A known game for tests and tools: release whatever world exists, lay the world out from a fixed seed (the shop's
// offers take the size of the loaded icons, if any), and put the turn, this machine's index, the view, the click
// latch, the selection and the status text back to their start.
void ResetWorldForTests();

// Release the running world and forget the selection that pointed into its map.
void ReleaseWorld();
