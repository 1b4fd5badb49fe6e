#include "screens/game_list.h"

#include <algorithm>

#include "net/discovery.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

// A full game is greyed and cannot be chosen, unless ships wait there for players who left: joining under such
// a name takes one over.
bool Full(const SFoundGame& game)
{
    return !Joinable(game);
}

// One row: the caption on the left, cut short rather than run into the address on the right.
void DrawRow(const SFoundGame& game, int x1, int y1, int x2, int y2, int colour)
{
    const int ty = y1 + (GameListRowHeight - TextHeight(Font12)) / 2;
    const int addressX = x2 - 8 - TextLength(Font12, game.address);
    TextDraw(buffer, Font12, addressX, ty, colour, game.address, true);
    int cx1, cy1, cx2, cy2;
    get_clip_rect(buffer, &cx1, &cy1, &cx2, &cy2);
    set_clip_rect(buffer, x1 + 1, y1 + 1, addressX - 10, y2 - 1);
    TextDraw(buffer, Font12, x1 + 8, ty, colour, GameCaption(game), true);
    set_clip_rect(buffer, cx1, cy1, cx2, cy2);
}

} // namespace

void GameListRow(int row, int& x1, int& y1, int& x2, int& y2)
{
    // Inside the dialog, under the heading, which lies under the "Start" button's place.
    x1 = ScreenW() / 2 - 175;
    x2 = ScreenW() / 2 + 175;
    y1 = GameListHeadingY() + 18 + row * GameListRowStep;
    y2 = y1 + GameListRowHeight - 1;
}

int GameListHeadingY()
{
    return ScreenH() / 2 + 4;
}

std::string DrawGameList(const std::vector<SFoundGame>& games, const std::string& chosen, bool searched)
{
    const int black = makecol(0, 0, 0);
    const int face = makecol(191, 154, 99);
    const int edge = makecol(151, 115, 60);
    const int W = ScreenW();
    TextDrawCentre(buffer, Font12, W / 2, GameListHeadingY(), black, "Games on this network", true);
    if (games.empty()) {
        // An empty list says nothing until the first answers could have come.
        const char* text = searched ? "No games found on this network" : "Looking for games...";
        int x1, y1, x2, y2;
        GameListRow(0, x1, y1, x2, y2);
        TextDrawCentre(buffer, Font12, W / 2, y1 + (GameListRowHeight - TextHeight(Font12)) / 2, black, text, true);
        return std::string();
    }

    std::string clicked;
    const int rows = std::min<int>(GameListRows, static_cast<int>(games.size()));
    for (int i = 0; i < rows; ++i) {
        const SFoundGame& game = games[i];
        int x1, y1, x2, y2;
        GameListRow(i, x1, y1, x2, y2);
        // A list, not buttons: a line under each row, and the chosen row in the widgets' face.
        if (game.address == chosen && !Full(game)) {
            rectfill(buffer, x1, y1, x2, y2, face);
            rect(buffer, x1, y1, x2, y2, edge);
        }
        hline(buffer, x1, y2 + 1, x2, edge);
        DrawRow(game, x1, y1, x2, y2, Full(game) ? edge : black);

        if (!Full(game) && LB_Down && !LB_Hold && PointerInside(x1, y1, x2, y2)) {
            LB_Hold = true;
            clicked = game.address;
        }
    }
    return clicked;
}
