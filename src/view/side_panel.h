// The top bar and the right-hand panel that frame the sea: whose turn it is, the turn number, that player's
// gold and harpoons, the network status, and what lies on the hovered tile.
#pragma once

#include <string>
#include <vector>

class CTextFont;
struct STile;

// The top bar with its three fields and the status text, the panel image, then the hovered tile's information.
void ShowMenu();

// Terrain, fish, port and the ships on one tile, drawn into the panel.
void ShowTileInfo(STile* tile);

// The lines of `text` broken at spaces so that each is at most `room` pixels wide in `font`: each line takes as
// many words as fit, and a word wider than the room stands whole on a line of its own. One line without a font.
std::vector<std::string> WrapWords(CTextFont* font, const std::string& text, int room);
