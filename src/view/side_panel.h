// The top bar and the right-hand panel that frame the sea: whose turn it is, the turn number, that player's
// gold and harpoons, the network status, and what lies on the hovered tile.
#pragma once

#include <string>
#include <vector>

class CTextFont;
struct STile;

// The room for the turn text in the top bar's first field, in pixels: from the text's left end at x 10 to the
// field's right edge at 250.
constexpr int TurnTextRoom = 240;

// What a click on the whale says to a ship unfit to hunt, and what the panel says under "Whale" when the whale's
// tile is hovered.
constexpr const char* WhaleHuntText = "A size 5 ship with a harpoon can attack the whale";
constexpr const char* WhalePanelText = "To hunt it: a size 5 ship and a harpoon";

// How long a message for the player stands under the top bar: four seconds of logic ticks.
constexpr int HintShownTicks = 4 * 60;

// The top bar with its three fields and the status text (and a message for the player under it), the panel image,
// then the hovered tile's information.
void ShowMenu();

// Terrain, fish, port and the ships on one tile, drawn into the panel.
void ShowTileInfo(STile* tile);

// A message for the player (a click that did nothing, and why), shown in a field of the bar's kind just under the
// top bar, centred over the sea, until HintShownTicks ticks have passed or another message comes. An empty text
// takes the message away.
void ShowHint(const std::string& text);

// One logic tick of the message's clock.
void AgeHint();

// The message that stands now, or an empty text.
const std::string& HintText();

// The lines of `text` broken at spaces so that each is at most `room` pixels wide in `font`: each line takes as
// many words as fit, and a word wider than the room stands whole on a line of its own. One line without a font.
std::vector<std::string> WrapWords(CTextFont* font, const std::string& text, int room);
