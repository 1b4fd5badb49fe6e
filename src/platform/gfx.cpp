#include "platform/gfx.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <loadpng.h>

namespace {

// The title last set, given again to every new window.
std::string shownTitle;
void (*closeButton)() = nullptr;
int windowFactor = 1;

} // namespace

bool GfxSetWindowTitle(const std::string& title, bool force)
{
    // Renaming the window is a round trip to the window system: the game asks every frame, so only a change
    // goes through.
    std::string& shown = shownTitle;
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
    return screen ? SCREEN_W / windowFactor : 800;
}

int ScreenH()
{
    return screen ? SCREEN_H / windowFactor : 600;
}

int GfxWindowFactor()
{
    return windowFactor;
}

void GfxSetWindowFactor(int factor)
{
    windowFactor = factor < 1 ? 1 : factor;
}

bool GfxOpenWindow(int width, int height, int factor, bool fullScreen)
{
    factor = (fullScreen || factor < 1) ? 1 : factor;
    const int driver = fullScreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    if (set_gfx_mode(driver, width * factor, height * factor, 0, 0) != 0)
        return false;
    windowFactor = factor;
    if (!shownTitle.empty())
        set_window_title(shownTitle.c_str());
    if (closeButton)
        set_close_button_callback(closeButton);
    // Not every driver can run on in the background; where it cannot, the library's own choice stays.
    set_display_switch_mode(SWITCH_BACKGROUND);
    if (mouse_driver)
        set_mouse_range(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    return true;
}

void GfxSetCloseButton(void (*callback)())
{
    closeButton = callback;
    if (screen)
        set_close_button_callback(callback);
}
