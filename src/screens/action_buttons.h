// The action buttons at the bottom of the side panel: End Turn, and Fish or Enter Port by the ship's tile.
#pragma once

// Draws the buttons that apply on this machine's own turn and runs the action of the one clicked, or of the one
// whose key was pressed: E ends the turn, P opens the port screen, F fishes, each once per press and only while
// its button is drawn. Nothing at all on another player's turn. Main loop only.
void DrawButtons();
