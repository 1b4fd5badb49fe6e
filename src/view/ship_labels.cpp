#include "view/ship_labels.h"

#include <algorithm>

#include "game/map.h"
#include "game/ship.h"
#include "net/session.h"
#include "platform/blend.h"
#include "platform/text.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

// How much of the plate's black covers the sea beneath: enough that white text reads on the brightest tile.
const int PlateCover = 176;
const int PadX = 3, PadTop = 1, PadBottom = 2;
const int FrameWidth = 2;

struct SRect {
    int x1, y1, x2, y2;
};

// The part of the screen where the sea shows: below the top bar (rows 0 to 32), left of the side panel.
SRect VisibleSea()
{
    return {0, 33, ScreenW() - 174, ScreenH() - 1};
}

SRect TileRect(const CShip& ship)
{
    const int x = ship.x * CMap::TileSize - ofX;
    const int y = ship.y * CMap::TileSize - ofY;
    return {x, y, x + CMap::TileSize - 1, y + CMap::TileSize - 1};
}

bool Overlap(const SRect& a, const SRect& b)
{
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

int EarlierShipsOnTile(size_t index)
{
    const CShip* ship = GWorld.GShip[index];
    int n = 0;
    for (size_t i = 0; i < index; ++i)
        n += GWorld.GShip[i] && GWorld.GShip[i]->x == ship->x && GWorld.GShip[i]->y == ship->y;
    return n;
}

void DrawOwnFrame()
{
    if (GNet.PlayerID < 0 || GNet.PlayerID >= static_cast<int>(GWorld.GShip.size()) || !GWorld.GShip[GNet.PlayerID])
        return;
    const SRect t = TileRect(*GWorld.GShip[GNet.PlayerID]);
    for (int i = 0; i < FrameWidth; ++i)
        rect(buffer, t.x1 + i, t.y1 + i, t.x2 - i, t.y2 - i, OwnShipColour());
}

} // namespace

int OwnShipColour()
{
    return makecol(255, 230, 0);
}

SLabelPlace ShipLabelPlace(size_t index)
{
    SLabelPlace place;
    const CShip* ship = index < GWorld.GShip.size() ? GWorld.GShip[index] : nullptr;
    if (!ship || ship->name.empty() || !Font12)
        return place;
    const SRect sea = VisibleSea();
    const SRect tile = TileRect(*ship);
    if (!Overlap(tile, sea))
        return place;

    const int w = TextLength(Font12, ship->name) + 2 * PadX;
    const int h = TextHeight(Font12) + PadTop + PadBottom;
    const int x = tile.x1 + CMap::TileSize / 2 - w / 2;
    // Just above the bottom edge of the own ship's frame, so that the frame stays whole.
    const int y = tile.y2 + 1 - FrameWidth - h * (1 + EarlierShipsOnTile(index));
    // The right and bottom edges give way first, so a name wider than the view still starts at its left edge.
    place.x1 = std::max(sea.x1, std::min(x, sea.x2 + 1 - w));
    place.y1 = std::max(sea.y1, std::min(y, sea.y2 + 1 - h));
    place.x2 = place.x1 + w - 1;
    place.y2 = place.y1 + h - 1;
    place.textX = place.x1 + PadX;
    place.textY = place.y1 + PadTop;
    place.shown = true;
    return place;
}

void DrawShipNames()
{
    DrawOwnFrame();
    for (size_t i = 0; i < GWorld.GShip.size(); ++i) {
        const SLabelPlace p = ShipLabelPlace(i);
        if (!p.shown)
            continue;
        BlendRectTrans(buffer, p.x1, p.y1, p.x2, p.y2, makecol(0, 0, 0), PlateCover);
        const int colour = static_cast<int>(i) == GNet.PlayerID ? OwnShipColour() : makecol(255, 255, 255);
        TextDraw(buffer, Font12, p.textX, p.textY, colour, GWorld.GShip[i]->name, true);
    }
}
