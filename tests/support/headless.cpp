/*
 * Starting runs only once, through a function-local static; depth resets each call.
 */
#include "support/headless.h"

#include "platform/gfx.h"

bool EnsureHeadless()
{
    static const bool started = GfxStartHeadless(32);
    if (started)
        set_color_depth(32);
    return started;
}
