// Modal screens: the fishing report, the port screen, the hunt result, the victory screen, the lost-host notice
// and the menus.
//
// A modal screen runs its own frames on the main thread until it closes. Meanwhile no logic tick runs and no
// message is handled; the timer keeps counting, and the main loop runs the counted ticks afterwards. Every
// screen's frame is the same apart from what lies behind the screen and the screen's own elements, so one loop
// here runs them all and each screen passes in only its own drawing.
#pragma once

#include <functional>

// What lies behind a modal screen's own elements.
enum EModalGround {
    GroundBlack,  // a black screen: the menus and the end-of-game dialogs
    GroundWorld,  // the sea with the top bar and the panel, without the action buttons
};

// Runs frames until `frame` returns true or the window's close button has been pressed. A frame samples the
// click latch, clears the back buffer, draws the ground, calls `frame` (which draws the screen's elements and
// handles their input, and returns true to close the screen once this frame is shown), draws the whole pointer
// image and shows the buffer. Returns false when the close button ended it; then no further frame is drawn,
// and none at all when the button had been pressed before the call.
bool RunModal(EModalGround ground, const std::function<bool()>& frame);
