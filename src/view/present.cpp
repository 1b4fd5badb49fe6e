#include "view/present.h"

#include <cstdio>

#include "platform/scale.h"
#include "view/input.h"
#include "view/resources.h"

void DrawPointer()
{
    if (cursor)
        masked_blit(cursor, buffer, 0, 0, PointerX(), PointerY(), 16, 16);
}

void DrawWholePointer()
{
    if (cursor)
        masked_blit(cursor, buffer, 0, 0, PointerX(), PointerY(), cursor->w, cursor->h);
}

void PresentBuffer()
{
    if (!screen)
        return;
    // Every screen's frame passes here, so F11 works in the menus and dialogs as well as at sea.
    if (KeyStroke(KEY_F11))
        StepWindowSize();
    if (screen)
        ScaleBlit(buffer, screen, GfxWindowFactor());
    // Frames are not paced, but each gives up the rest of its time slice: the library's input thread needs the
    // display between two copies, or the pointer and the keys lag behind on a busy machine.
    rest(0);
}

bool StepWindowSize()
{
    if (!screen || !is_windowed_mode())
        return false;
    const int now = GfxWindowFactor();
    const int next = NextWindowFactor(now, DesktopWindowScale());
    if (next == now)
        return false;
    if (GfxOpenWindow(GAME_WIDTH, GAME_HEIGHT, next, false)) {
        // The window system may send the key's release to the window while it is being replaced, where it gets
        // lost; a key left down would swallow the next press.
        key[KEY_F11] = 0;
        return true;
    }
    std::fprintf(stderr, "tidewater: could not open a %d by %d window: %s\n", GAME_WIDTH * next,
                 GAME_HEIGHT * next, allegro_error);
    // The failed mode took the old window with it.
    GfxOpenWindow(GAME_WIDTH, GAME_HEIGHT, now, false);
    return false;
}
