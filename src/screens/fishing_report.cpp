#include "screens/fishing_report.h"

#include <cstdio>

#include "game/fishing.h"
#include "game/ship.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/modal.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/sounds.h"

namespace {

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

void FishingReport(const SCatch& haul)
{
    // Escape closes the report like OK, on a fresh press only: the latch is asked in every frame.
    RunModal(GroundWorld, [&haul] {
        const bool escape = KeyStroke(KEY_ESC);
        return DrawReport(haul) || key[KEY_ENTER] || escape;
    });
}

void GoFishing()
{
    CShip* ship = GWorld.ActiveShip();
    if (!ship || !GWorld.Map)
        return;

    const SCatch haul = CatchFish(GWorld, *ship);
    if (haul.Total() > 0)
        PlayHeard(HeardCatch, true);

    // The others learn of the catch only once the report is closed, in one message with the spent points.
    FishingReport(haul);
    EndFishing(*ship);
    UpdateShip(*ship);
}
