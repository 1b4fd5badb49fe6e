// Start-up and shutdown of the program.
//
// Init brings up the graphics library, input and the 60-per-second timer, loads the fonts and images, cuts the
// tiles, lays out the sea, creates the widgets, the shop offers, the ports and the whale, in that order. When a
// step fails (no graphics mode, a missing or unreadable file) it stops there and returns false; StartupError()
// then names the step, or the file with every place it was looked for (shell/data_files.h). Exit releases whatever was acquired, each object exactly once, and may be
// called after a failed Init.
#pragma once

#include <string>

bool Init(int width, int height, bool fullScreen);
void Exit();

// The part of Init after the library is up: fonts, images, tiles, the sea, the widgets, the offers, the ports
// and the whale. Also runs without a graphics mode (the buffer then has the game's own size).
bool LoadGame();
// Everything LoadGame made, released once; safe after a LoadGame that stopped half-way.
void ReleaseGame();

// The timer callback: counts one logic tick.
void incr();

// What made Init fail, as one sentence for the player.
const std::string& StartupError();

// Show a start-up failure on standard error and in a message box.
void ReportStartupError();
