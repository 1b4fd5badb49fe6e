#include "view/present.h"

#include "view/resources.h"

void DrawPointer()
{
    if (cursor)
        masked_blit(cursor, buffer, 0, 0, mouse_x, mouse_y, 16, 16);
}

void DrawWholePointer()
{
    if (cursor)
        masked_blit(cursor, buffer, 0, 0, mouse_x, mouse_y, cursor->w, cursor->h);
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
