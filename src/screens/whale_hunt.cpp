#include "screens/whale_hunt.h"

#include "game/orders.h"
#include "game/ship.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/modal.h"
#include "screens/victory.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/sounds.h"

void AttackWhale(CShip& ship)
{
    ResolveAttack(ship, RollAttack());
}

void ResolveAttack(CShip& ship, int roll)
{
    // The attack ends the ship's turn of orders, and the harpoon is gone whatever the outcome.
    const bool captured = HarpoonWhale(ship, roll);
    PlayHeard(HeardHarpoon, true);
    PlayHeard(captured ? HeardWhaleCaught : HeardWhaleEscaped, true);
    AttackResult(roll);
    if (captured) {
        SendGameWon();
        WinGame();
    }
}

void AttackResult(int roll)
{
    const int W = ScreenW();
    const int H = ScreenH();
    const int cx = (W - 173) / 2;
    CButton ok(cx - 50, H / 2 + 60, cx + 50, H / 2 + 90, makecol(191, 154, 99), makecol(151, 115, 60), "OK");
    const char* text = roll >= CaptureRoll ? "Congratulations! You have captured the whale!"
                                           : "The whale escapes... You have lost a harpoon.";

    // The sea stays visible around the dialog; the panel's action buttons are not drawn.
    RunModal(GroundWorld, [&] {
        // A fresh Escape closes the report like OK, as it does the fishing report.
        const bool escape = KeyStroke(KEY_ESC);
        if (BITMAP* bg = BMenuBG[0])
            masked_blit(bg, buffer, 0, 0, cx - 200, H / 2 - 150, bg->w, bg->h);
        if (Font)
            TextDraw(buffer, Font, cx - 160, H / 2 - 90, makecol(0, 0, 0), text, true);
        return ok.Draw() || key[KEY_ENTER] || escape;
    });
}
