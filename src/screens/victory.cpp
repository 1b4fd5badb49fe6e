/*
 * Shows the game's end as a notice, the winner's name or the lost host, then clears GNet.Game once
 * the notice closes.
 */
#include "screens/victory.h"

#include "game/ship.h"
#include "net/session.h"
#include "screens/notice.h"
#include "view/sounds.h"

void WinGame()
{
    const CShip* winner = GWorld.ActiveShip();
    PlayHeard(HeardVictory, true);
    ShowNotice("Player " + (winner ? winner->name : std::string()) + " has won the game!");
    // Cleared however the notice closed, whether by OK, Enter or the window's close button.
    GNet.Game = false;
}

void HostLostNotice()
{
    ShowNotice("Connection to the host was lost.");
    GNet.Game = false;
}
