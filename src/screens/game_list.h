// The games found on this network, listed in the new-game menu below the address input.
#pragma once

#include <string>
#include <vector>

struct SFoundGame;

// Rows of the list, under its heading: at most this many games show, each a line with the game's caption on the
// left and its address on the right.
constexpr int GameListRows = 5;
constexpr int GameListRowHeight = 20;
constexpr int GameListRowStep = 22;

// The rectangle of row `row` (corners included), for the screen size of the game.
void GameListRow(int row, int& x1, int& y1, int& x2, int& y2);

// The top of the heading "Games on this network", centred on the screen.
int GameListHeadingY();

// Draws the heading and the list: "Looking for games..." until the first search has had its time (`searched`),
// then the games, or "No games found on this network". The row whose address is `chosen` is highlighted; a full
// game shows in the outline colour and cannot be chosen. Returns the address of the row clicked in this frame,
// or an empty text. A click goes through the click latch like a button's.
std::string DrawGameList(const std::vector<SFoundGame>& games, const std::string& chosen, bool searched);
