#include "app/main_loop.h"

#include "game/map.h"
#include "view/world_draw.h"
#include "net/protocol.h"
#include "game/game_state.h"
#include "view/input.h"
#include "screens/action_buttons.h"
#include "screens/menus.h"
#include "game/ship.h"

void RunTick()
{
    Scroll();
    if (CShip* s = ActiveShip())
        s->Think();
    Map->Think();
    MouseThink();
    ProcessNetwork();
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
        if (!wasDown && LB_Down && !LB_Hold)
            return;
    }
}

void DrawFrame()
{
    clear_to_color(buffer, 0);
    if (key[KEY_ESC])
        MainMenu();

    DrawWorld();
    DrawButtons();
    DrawPointer();
    PresentBuffer();
}

void MainLoop()
{
    while (Game) {
        RunPendingTicks();
        DrawFrame();
        UpdateWindowTitle();
        if (CloseRequested)
            Game = false;
    }
}

const char* WindowTitle()
{
    const CShip* active = ActiveShip();
    // A joiner holds no index of its own until the host's reply has come.
    const bool placed = isServer || GNet.joined;
    return Game && placed && active && active->id == PlayerID ? "Tidewater - your turn" : "Tidewater";
}

bool UpdateWindowTitle()
{
    return GfxSetWindowTitle(WindowTitle());
}

void PresentBuffer()
{
    if (!screen)
        return;
    blit(buffer, screen, 0, 0, 0, 0, ScreenW(), ScreenH());
    // Frames are not paced, but each gives up the rest of its time slice: the library's input thread needs the
    // display between two copies, or the pointer and the keys lag behind on a busy machine.
    rest(0);
}

void DrawPointer()
{
    if (cursor)
        masked_blit(cursor, buffer, 0, 0, mouse_x, mouse_y, 16, 16);
}
