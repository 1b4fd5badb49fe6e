// Showing a frame: the pointer drawn into the back buffer, and the back buffer copied to the screen.
#pragma once

// The main loop's own pointer: the 16 by 16 pixels at the top left of the pointer image.
void DrawPointer();

// The menus and dialogs show the whole pointer image.
void DrawWholePointer();

// Copy the back buffer whole to the screen (nothing to do without a graphics mode).
void PresentBuffer();
