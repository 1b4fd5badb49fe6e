// The main loop: fixed-rate logic ticks and one whole frame per pass.
#pragma once

// One logic tick: scrolling (Space centres on the own ship), the active ship's orders (a person's or, on the host, a
// computer captain's), the hover selection, the click latch, the network.
void RunTick();

// Plays the sounds of the tick (view/sounds.h), then shows what the network recorded during it: the victory screen when
// a peer captured the whale, the lost-host notice when the host is gone. Runs after every tick, never while a message
// is being applied.
void ShowWhatHappened();

// Runs the ticks counted so far, all of them, unless a tick sees a new press that it did not use: then it returns
// at once so that the frame's buttons see the press before a later tick sees the button released.
void RunPendingTicks();

// One frame of play drawn into `buffer` and shown; Escape opens the main menu first, unless a screen has just
// closed on that press; M mutes or unmutes.
void DrawFrame();

// Runs passes while `Game` is set: every counted tick, then one frame.
void MainLoop();

// The window's title: "Tidewater - your turn" while this machine's player holds the turn (a desktop's taskbar
// shows it while the window is in the background), "Tidewater" otherwise, also before a joiner has joined.
const char* WindowTitle();

// Gives the window the title that WindowTitle names now; true when it changed. Once per pass of the main loop.
bool UpdateWindowTitle();
