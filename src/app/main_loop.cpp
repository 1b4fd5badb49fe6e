#include "app/main_loop.h"

#include "game/map.h"
#include "game/ship.h"
#include "net/handlers.h"
#include "net/session.h"
#include "screens/action_buttons.h"
#include "screens/menus.h"
#include "screens/orders.h"
#include "screens/victory.h"
#include "view/input.h"
#include "view/present.h"
#include "view/resources.h"
#include "view/sounds.h"
#include "view/world_draw.h"

void RunTick()
{
    Scroll();
    if (CShip* s = GWorld.ActiveShip())
        ShipThink(*s);
    HoverThink(*GWorld.Map);
    MouseThink();
    ProcessNetwork();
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
    if (key[KEY_ESC])
        MainMenu();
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
