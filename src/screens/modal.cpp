#include "screens/modal.h"

#include "view/world_draw.h"
#include "game/game_state.h"
#include "view/input.h"
#include "app/main_loop.h"

namespace {

// The menus and dialogs show the whole pointer image, where the main loop shows only its top left corner.
void DrawWholePointer()
{
    if (cursor)
        masked_blit(cursor, buffer, 0, 0, mouse_x, mouse_y, cursor->w, cursor->h);
}

} // namespace

bool RunModal(EModalGround ground, const std::function<bool()>& frame)
{
    bool closed = false;
    while (!closed && !CloseRequested) {
        MouseThink();
        clear_to_color(buffer, 0);
        if (ground == GroundWorld)
            DrawWorld();
        // A screen that closes in this frame is still shown once with everything it drew.
        closed = frame();
        DrawWholePointer();
        PresentBuffer();
    }
    return closed;
}
