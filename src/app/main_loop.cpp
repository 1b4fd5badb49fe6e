#include "app/main_loop.h"

#include "game/map.h"
#include "game/ship.h"
#include "net/captains.h"
#include "net/handlers.h"
#include "net/session.h"
#include "screens/action_buttons.h"
#include "screens/menus.h"
#include "screens/orders.h"
#include "screens/victory.h"
#include "view/input.h"
#include "view/present.h"
#include "view/resources.h"
#include "view/side_panel.h"
#include "view/sounds.h"
#include "view/world_draw.h"

void RunTick()
{
    Scroll();
    // Space brings the player's own ship back into the middle, for as long as it is held.
    if (key[KEY_SPACE])
        CentreOnOwnShip();
    if (CShip* s = GWorld.ActiveShip())
        ShipThink(*s);
    CaptainsThink();
    HoverThink(*GWorld.Map);
    MouseThink();
    ProcessNetwork();
    AgeHint();
}

void ShowWhatHappened()
{
    HearWhatHappened();
    if (GNet.won) {
        GNet.won = false;
        WinGame();
    }
    if (GNet.hostLost) {
        GNet.hostLost = false;
        // After the victory screen the game is over already; the host leaving is then expected.
        if (GNet.Game)
            HostLostNotice();
    }
}

void RunPendingTicks()
{
    // Every tick counted so far runs before the frame, however many piled up behind a modal screen or on a busy
    // machine. Only a new press that no tick has used stops the run early: the buttons take presses in the frame,
    // and a later tick might already see the button released, so the press gets its frame first and the ticks
    // left over run after it.
    while (cnt > 0) {
        const bool wasDown = LB_Down;
        RunTick();
        cnt--;
        ShowWhatHappened();
        if (!wasDown && LB_Down && !LB_Hold)
            return;
    }
}

void DrawFrame()
{
    clear_to_color(buffer, 0);
    // A held Escape opens the menu, as long as no screen has closed on that same press (the menu itself, the
    // port screen or the fishing report); the press that opens the menu must not close it again.
    if (KeyHeld(KEY_ESC)) {
        TakeKeyPress(KEY_ESC);
        MainMenu();
    }
    MuteKey();

    DrawWorld();
    DrawButtons();
    DrawPointer();
    PresentBuffer();
}

void MainLoop()
{
    while (GNet.Game) {
        RunPendingTicks();
        DrawFrame();
        UpdateWindowTitle();
        if (CloseRequested)
            GNet.Game = false;
    }
}

const char* WindowTitle()
{
    const CShip* active = GWorld.ActiveShip();
    // A joiner holds no index of its own until the host's reply has come.
    const bool placed = GNet.isServer || GNet.joined;
    return GNet.Game && placed && active && active->id == GNet.PlayerID ? "Tidewater - your turn" : "Tidewater";
}

bool UpdateWindowTitle()
{
    return GfxSetWindowTitle(WindowTitle());
}
