#include "platform/gfx.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <loadpng.h>

bool GfxSetWindowTitle(const std::string& title, bool force)
{
    // Renaming the window is a round trip to the window system: the game asks every frame, so only a change
    // goes through.
    static std::string shown;
    if (!force && title == shown)
        return false;
    shown = title;
    set_window_title(title.c_str());
    return true;
}

bool GfxStartHeadless(int depth)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return false;
    set_color_depth(depth);
    // Colour conversion of loaded images follows the current depth; without a screen, keep it as it is.
    set_color_conversion(COLORCONV_TOTAL);
    return true;
}

void GfxStopHeadless()
{
    allegro_exit();
}

namespace {

std::atomic<bool> pressNoted{false};

} // namespace

void GfxMouseEvent(int flags)
{
    if (flags & MOUSE_FLAG_LEFT_DOWN)
        pressNoted = true;
}

void GfxWatchMousePresses()
{
    pressNoted = false;
    mouse_callback = GfxMouseEvent;
}

bool GfxTakeMousePress()
{
    return pressNoted.exchange(false);
}

BITMAP* LoadPng(const char* path)
{
    // The art is made in the colours it should show; a gamma curve would only darken it.
    _png_screen_gamma = 0.0;
    return load_png(path, nullptr);
}

bool SavePng(const char* path, BITMAP* bmp)
{
    return save_png(path, bmp, nullptr) == 0;
}

int ScreenW()
{
    return screen ? SCREEN_W : 800;
}

int ScreenH()
{
    return screen ? SCREEN_H : 600;
}
