// Input and the view: scrolling with the arrow keys, the tile under the pointer, the mouse click latch, the latch
// of the action keys, the timer's tick count and the window's close button.
#pragma once

#include <atomic>

struct STile;
class CMap;

extern int ofX, ofY;             // view offset in world pixels: screen x = world x - ofX
extern STile* stSelected;        // the tile under the pointer, or null before it was first over the map; it keeps
                                 // the last tile hovered when the pointer leaves the map, and always points into
                                 // the running world's map
extern bool LB_Down, LB_Hold;    // the click latch
extern std::atomic<int> cnt;     // logic ticks counted by the timer and not yet run
// Set by the window's close button (from the library's own thread); every loop ends when it is set.
extern std::atomic<bool> CloseRequested;

// The timer callback: counts one logic tick.
void incr();

// Moves the view 20 pixels per tick with the arrow keys, within the map's limits.
void Scroll();

// Hover selection: point stSelected at the tile of `map` under the mouse while the mouse is over the map view.
void HoverThink(CMap& map);

// Samples the left mouse button into LB_Down, and clears LB_Down and LB_Hold when the button is up. A press that
// went down and up again since the last sample is seen as down once, so no click is lost on a busy machine.
// Every click consumer acts only while LB_Down is set and LB_Hold clear, then sets LB_Hold.
void MouseThink();

// The latch of the keys that start actions: true when the key is down now and was up when it was last asked
// about, so a key held down acts once. Each action key is asked about once per frame whether its action is
// offered or not, so a key held while its action was not offered does not act when the action appears.
bool KeyStroke(int scancode);

// Forget which keys were down, as at start-up; for tests that set the keys by hand.
void ForgetKeyStrokes();
