// The graphics library started without a window, shared by every test in the test program.
#pragma once

// Starts the library headless at 32 bpp the first time; the library cannot be restarted cheaply, so it then
// stays up until the program ends. Every call puts the colour depth for new bitmaps back to 32 bpp, so that a
// test that switched depths leaves nothing behind. False when the library could not be started.
bool EnsureHeadless();
