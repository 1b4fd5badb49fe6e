#include "screens/victory.h"

#include "game/ship.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/modal.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/sounds.h"

namespace {

// A dialog over a black screen with one line of text and an OK button; returns when OK is clicked (or the
// window is closed). Nothing else runs meanwhile.
void ShowEndDialog(const std::string& text)
{
    const int W = ScreenW();
    const int H = ScreenH();
    CButton ok(W / 2 - 50, H / 2 + 60, W / 2 + 50, H / 2 + 90, makecol(191, 154, 99), makecol(151, 115, 60), "OK");

    RunModal(GroundBlack, [&] {
        BITMAP* bg = BMenuBG[0];
        masked_blit(bg, buffer, 0, 0, W / 2 - 200, H / 2 - 150, bg->w, bg->h);
        TextDraw(buffer, Font, W / 2 - 160, H / 2 - 90, makecol(0, 0, 0), text, true);
        return ok.Draw();
    });
}

} // namespace

void WinGame()
{
    const CShip* winner = GWorld.ActiveShip();
    PlayHeard(HeardVictory, true);
    ShowEndDialog("Player " + (winner ? winner->name : std::string()) + " has won the game!");
    GNet.Game = false;
}

void HostLostNotice()
{
    ShowEndDialog("Connection to the host was lost.");
    GNet.Game = false;
}
