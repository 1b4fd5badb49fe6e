// Small input helpers: scrolling the view with the arrow keys, the mouse click latch, and the latch of the
// action keys.
#pragma once

// Moves the view 20 pixels per tick with the arrow keys, within the map's limits.
void Scroll();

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
