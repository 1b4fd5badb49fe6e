// The top bar and the right-hand panel that frame the sea: whose turn it is, the turn number, that player's
// gold and harpoons, the network status, and what lies on the hovered tile.
#pragma once

struct STile;

// The top bar with its three fields and the status text, the panel image, then the hovered tile's information.
void ShowMenu();

// Terrain, fish, port and the ships on one tile, drawn into the panel.
void ShowTileInfo(STile* tile);
