// The games found on this network, listed in the new-game menu below the address input.
#pragma once

#include <string>
#include <vector>

struct SFoundGame;

// Rows of the list: at most this many games show, each a row of the widget face with the game's caption on
// the left and its address on the right.
constexpr int GameListRows = 5;
constexpr int GameListRowHeight = 22;
constexpr int GameListRowStep = 26;

// The rectangle of row `row` (outline included), for the screen size of the game.
void GameListRow(int row, int& x1, int& y1, int& x2, int& y2);

// Draws the list (or "No games found on this network" when it is empty) and returns the address of the row
// clicked in this frame, or an empty text. A click goes through the click latch like a button's.
std::string DrawGameList(const std::vector<SFoundGame>& games);
