// The main loop: fixed-rate logic ticks and one whole frame per pass.
#pragma once

// One logic tick: scrolling, the active ship's orders, the hover selection, the click latch, the network.
void RunTick();

// One frame of play drawn into `buffer` and shown; Escape opens the main menu first.
void DrawFrame();

// Runs passes while `Game` is set: every counted tick, then one frame.
void MainLoop();

// Copy the back buffer whole to the screen (nothing to do without a graphics mode).
void PresentBuffer();

// The main loop's own pointer: the 16 by 16 pixels at the top left of the pointer image.
void DrawPointer();
