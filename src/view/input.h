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

// The view offset's limits: far enough that every tile can be seen whole, neither under the top bar nor under the
// side panel. The top limit lies below zero (the bar covers the sea's top 33 pixels); all four are multiples of
// the 20-pixel step: at 800 by 600, 0 and 340 across and -40 and 360 down.
int ScrollMinX();
int ScrollMaxX();
int ScrollMinY();
int ScrollMaxY();

// Moves the view 20 pixels per tick with the arrow keys, within the limits above.
void Scroll();

// Puts the centre of tile (x, y) as near the middle of the visible sea as the limits allow, on the 20-pixel grid.
void CentreView(int tileX, int tileY);

// Centres the view on this machine's own ship, when it has one in the running world.
void CentreOnOwnShip();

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

// Whether the key is down with a press that no KeyStroke has taken: a key held since before is true, so that a
// held key keeps asking for what it stands for, but not once a screen has closed on that press.
bool KeyHeld(int scancode);

// Takes the key's present press: the next KeyStroke wants the key released and pressed again, and KeyHeld is
// false until then. For a key that has just opened a screen, which must not close the screen at once.
void TakeKeyPress(int scancode);

// Forget which keys were down, as at start-up; for tests that set the keys by hand.
void ForgetKeyStrokes();
