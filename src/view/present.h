// Showing a frame: the pointer drawn into the back buffer, and the back buffer copied to the screen, enlarged by
// the window's factor (platform/scale.h).
#pragma once

// The main loop's own pointer: the 16 by 16 pixels at the top left of the pointer image.
void DrawPointer();

// The menus and dialogs show the whole pointer image.
void DrawWholePointer();

// Copy the back buffer whole to the screen, enlarged by the window's factor (nothing to do without a graphics
// mode). F11 is taken here first: it steps the window to the next size (StepWindowSize).
void PresentBuffer();

// Gives the window the next whole factor that fits the desktop, after the largest back to 1; the back buffer and
// everything drawn into it stay at 800 by 600. False when nothing changed (a full screen, a desktop that fits only
// 1, or a mode the library refused, after which the window is reopened at its old size).
bool StepWindowSize();
