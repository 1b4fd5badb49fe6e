// Two small per-tick operations: scrolling the view with the arrow keys, and the mouse click latch.
#pragma once

// Moves the view 20 pixels per tick with the arrow keys, within the map's limits.
void Scroll();

// Samples the left mouse button into LB_Down, and clears LB_Down and LB_Hold when the button is up.
// Every click consumer acts only while LB_Down is set and LB_Hold clear, then sets LB_Hold.
void MouseThink();
