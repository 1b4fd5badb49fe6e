// The action buttons at the bottom of the side panel: End Turn, and Fish or Enter Port by the ship's tile.
#pragma once

// Draws the buttons that apply on this machine's own turn and runs the action of the one clicked: the end of
// the turn, the port screen or fishing. Nothing at all on another player's turn. Main loop only.
void DrawButtons();
