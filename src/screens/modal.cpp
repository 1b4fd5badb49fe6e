#include "screens/modal.h"

#include "view/input.h"
#include "view/present.h"
#include "view/resources.h"
#include "view/world_draw.h"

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
