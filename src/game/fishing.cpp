#include "game/fishing.h"

#include <cstdio>
#include <cstdlib>

#include "game/map.h"
#include "platform/text.h"
#include "game/game_state.h"
#include "screens/modal.h"
#include "screens/widgets.h"
#include "game/ship.h"

namespace {

int& Counter(SCatch& haul, EFishKind kind)
{
    switch (kind) {
    case KindSmall: return haul.small;
    case KindLarge: return haul.large;
    case KindHuge: return haul.huge;
    default: return haul.other;
    }
}

void ReportLine(int x, int y, const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    if (Font)
        TextDraw(buffer, Font, x, y, makecol(0, 0, 0), text, true);
}

// The report's own elements over the sea; true when OK was clicked in this frame.
bool DrawReport(const SCatch& haul)
{
    const int cx = (ScreenW() - 173) / 2;
    const int cy = ScreenH() / 2;
    const int th = TextHeight(Font);

    if (BITMAP* bg = BMenuBG[0])
        masked_blit(bg, buffer, 0, 0, cx - 200, cy - 150, bg->w, bg->h);
    ReportLine(cx - 160, cy - 90, "You have gained %d small fish,", haul.small);
    ReportLine(cx - 70, cy + th - 90, "%d large fish,", haul.large);
    ReportLine(cx - 70, cy + 2 * th - 90, "%d huge fish,", haul.huge);
    ReportLine(cx - 70, cy + 3 * th - 90, "%d other fish.", haul.other);
    rectfill(buffer, cx - 75, cy + 4 * th - 88, cx + 20, cy + 4 * th - 87, makecol(0, 0, 0));
    ReportLine(cx - 70, cy + 4 * th - 85, "%d total.", haul.Total());
    return BFishOK->Draw();
}

} // namespace

EFishKind FishKindOf(const STile& tile, int roll)
{
    if (tile.type != ShallowWater && tile.type != DeepWater)
        return KindNone;
    const int smallLimit = tile.type == ShallowWater ? tile.shallowSmallLimit : tile.deepSmallLimit;
    if (roll < smallLimit)
        return KindSmall;
    if (roll < tile.otherLimit)
        return KindOther;
    if (roll < tile.largeLimit)
        return KindLarge;
    if (roll <= 100)
        return KindHuge;
    return KindNone;
}

SCatch DrawCatch(const CShip& ship, const STile* tile)
{
    SCatch haul;
    const int hauls = 2 * ship.size + 2;
    const int room = ship.cargoMax - ship.cargo;

    // Only the first amount is shared out over the hauls; the amount is always drawn before the roll.
    int amount = (rand() % ship.catchMax) / hauls;
    int roll = rand() % 101;
    for (int i = 0; i < hauls; ++i) {
        const EFishKind kind = tile ? FishKindOf(*tile, roll) : KindNone;
        if (kind != KindNone) {
            int& counter = Counter(haul, kind);
            counter += amount;
            // What goes over the fishing capacity, and then over the free room, is thrown back from the kind
            // just caught.
            if (haul.Total() > ship.catchMax)
                counter -= haul.Total() - ship.catchMax;
            if (haul.Total() > room)
                counter -= haul.Total() - room;
        }
        amount = rand() % ship.catchMax;
        roll = rand() % 101;
    }
    return haul;
}

void FishingReport(const SCatch& haul)
{
    RunModal(GroundWorld, [&haul] { return DrawReport(haul) || key[KEY_ENTER]; });
}

void GoFishing()
{
    CShip* ship = ActiveShip();
    if (!ship || !Map)
        return;

    const SCatch haul = DrawCatch(*ship, Map->At(ship->x, ship->y));
    ship->fishSmall = static_cast<short>(ship->fishSmall + haul.small);
    ship->fishLarge = static_cast<short>(ship->fishLarge + haul.large);
    ship->fishHuge = static_cast<short>(ship->fishHuge + haul.huge);
    ship->fishOther = static_cast<short>(ship->fishOther + haul.other);
    ship->cargo = ship->fishSmall + ship->fishLarge + ship->fishHuge + ship->fishOther;

    // The others learn of the catch only once the report is closed, in one message with the spent points.
    FishingReport(haul);
    ship->ap = 0;
    ship->UpdateShip();
}
