#include "screens/game_list.h"

#include <algorithm>

#include "net/discovery.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"

void GameListRow(int row, int& x1, int& y1, int& x2, int& y2)
{
    // Inside the dialog, under the "Start" button's place.
    x1 = ScreenW() / 2 - 175;
    x2 = ScreenW() / 2 + 175;
    y1 = ScreenH() / 2 + 5 + row * GameListRowStep;
    y2 = y1 + GameListRowHeight;
}

std::string DrawGameList(const std::vector<SFoundGame>& games)
{
    const int black = makecol(0, 0, 0);
    if (games.empty()) {
        TextDrawCentre(buffer, Font12, ScreenW() / 2, ScreenH() / 2 + 10, black, "No games found on this network",
                       true);
        return std::string();
    }

    const int face = makecol(191, 154, 99);
    const int edge = makecol(151, 115, 60);
    std::string clicked;
    const int rows = std::min<int>(GameListRows, static_cast<int>(games.size()));
    for (int i = 0; i < rows; ++i) {
        const SFoundGame& game = games[i];
        int x1, y1, x2, y2;
        GameListRow(i, x1, y1, x2, y2);
        rectfill(buffer, x1, y1, x2, y2, face);
        rect(buffer, x1, y1, x2, y2, edge);

        const int ty = y1 + (GameListRowHeight - TextHeight(Font12)) / 2;
        const int addressX = x2 - 8 - TextLength(Font12, game.address);
        TextDraw(buffer, Font12, addressX, ty, black, game.address, true);
        // A long name is cut short rather than run into the address.
        int cx1, cy1, cx2, cy2;
        get_clip_rect(buffer, &cx1, &cy1, &cx2, &cy2);
        set_clip_rect(buffer, x1 + 1, y1 + 1, addressX - 10, y2 - 1);
        TextDraw(buffer, Font12, x1 + 8, ty, black, GameCaption(game), true);
        set_clip_rect(buffer, cx1, cy1, cx2, cy2);

        if (LB_Down && !LB_Hold && PointerInside(x1, y1, x2, y2)) {
            LB_Hold = true;
            clicked = game.address;
        }
    }
    return clicked;
}
