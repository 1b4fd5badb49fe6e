#include "app/startup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "game/world.h"
#include "net/session.h"
#include "platform/data_files.h"
#include "platform/endpoint.h"
#include "platform/scale.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/sounds.h"
#include "view/world_draw.h"

namespace {

std::string startupError;
bool libraryUp = false;
bool textUp = false;

bool Fail(const std::string& why)
{
    startupError = why;
    return false;
}

void OnCloseButton()
{
    CloseRequested = true;
}

// Find a data file, or say which file is missing and every place that was looked in.
bool Find(const char* kind, const char* name, std::string& path)
{
    path = DataPath(name);
    if (DataFileFound(name))
        return true;
    const std::vector<std::string> places = DataCandidates(name);
    std::string tried = places.size() > 1 ? "neither \"" : "no \"";
    for (size_t i = 0; i < places.size(); ++i)
        tried += (i > 0 ? "\" nor \"" : "") + places[i];
    return Fail(std::string("Could not find the ") + kind + " \"" + name + "\": there is " + tried + "\".");
}

// Load a font file at a pixel size, or say which file failed.
bool LoadFont(CTextFont*& slot, const char* name, int size)
{
    std::string path;
    if (!Find("font", name, path))
        return false;
    slot = TextLoadFont(path.c_str());
    if (!slot)
        return Fail("Could not load the font \"" + path + "\".");
    TextSetSize(slot, size);
    return true;
}

bool LoadImage(BITMAP*& slot, const char* name, bool png)
{
    std::string path;
    if (!Find("image", name, path))
        return false;
    slot = png ? LoadPng(path.c_str()) : load_bitmap(path.c_str(), nullptr);
    if (!slot)
        return Fail("Could not load the image \"" + path + "\".");
    return true;
}

// Cut the tiles from the tileset, or say which file failed.
bool LoadTileset()
{
    std::string path;
    if (!Find("image", "tileset.bmp", path))
        return false;
    if (!LoadTilesFrom(path.c_str()))
        return Fail("Could not cut four 64 by 64 tiles from \"" + path + "\".");
    return true;
}

// An X server that has just lost its last client resets itself, and drops any connection that arrives in
// that moment; the library's start then fails without a reason. A few tries, a moment apart, get past it.
bool StartLibrary()
{
    std::string reason;
    const auto start = [&reason] {
        if (allegro_init() == 0)
            return true;
        reason = allegro_error;
        return false;
    };
    if (RetryStep(start, allegro_exit, 5, 100))
        return true;
    return Fail(LibraryStartError(reason.c_str(), std::getenv("DISPLAY")));
}

bool BringUpLibrary(int width, int height, bool fullScreen)
{
    if (!StartLibrary())
        return false;
    libraryUp = true;

    const int depth = desktop_color_depth();
    if (depth == 0)
        return Fail("Could not find the desktop's colour depth.");
    set_color_depth(depth);

    // The largest whole enlargement that fits the desktop; the plain size when the larger one cannot be opened.
    const int factor = StartWindowFactor(fullScreen, DesktopWindowScale());
    if (!GfxOpenWindow(width, height, factor, fullScreen) &&
        (factor == 1 || !GfxOpenWindow(width, height, 1, fullScreen)))
        return Fail("Could not open a " + std::to_string(width) + " by " + std::to_string(height) +
                    " window: " + allegro_error);
    GfxSetWindowTitle("Tidewater", true);
    GfxSetCloseButton(OnCloseButton);

    if (install_keyboard() != 0 || install_mouse() < 0 || install_timer() != 0)
        return Fail("Could not set up the keyboard, the mouse or the timer.");
    GfxWatchMousePresses();
    if (install_int_ex(incr, BPS_TO_TIMER(60)) != 0)
        return Fail("Could not start the 60-per-second timer.");
    // Without a sound device the game plays silently; it says so once and goes on.
    SoundInit();
    return true;
}

bool LoadFonts()
{
    if (!TextInit())
        return Fail("Could not start the text library.");
    textUp = true;
    return LoadFont(Font, "serafina.ttf", 22) && LoadFont(Font12, "font.ttf", 12) &&
           LoadFont(Font14, "font.ttf", 14) && LoadFont(Font16B, "fontb.ttf", 16);
}

bool LoadIcons()
{
    return LoadImage(BFishIcons[0], "sfish.bmp", false) && LoadImage(BFishIcons[1], "lfish.bmp", false) &&
           LoadImage(BFishIcons[2], "hfish.bmp", false) && LoadImage(BFishIcons[3], "ofish.bmp", false) &&
           LoadImage(BBuyIcons[0], "buy_size.bmp", false) && LoadImage(BBuyIcons[1], "buy_harpoon.bmp", false);
}

SIconSize IconSize(const BITMAP* icon)
{
    return icon ? SIconSize{icon->w, icon->h} : SIconSize{};
}

// Every ship's picture, one load for each player index. Not a start-up failure: a ship without its picture is
// drawn as a plain square.
void LoadShipPictures()
{
    const std::string path = DataPath("ship.bmp");
    for (BITMAP*& picture : BShip)
        picture = load_bitmap(path.c_str(), nullptr);
}

} // namespace

const std::string& StartupError()
{
    return startupError;
}

void ReportStartupError()
{
    std::fprintf(stderr, "tidewater: %s\n", startupError.c_str());
    if (libraryUp) {
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        allegro_message("Tidewater could not start.\n%s\n", startupError.c_str());
    }
}

bool RetryStep(const std::function<bool()>& step, const std::function<void()>& release, int tries,
               int firstPauseMs)
{
    int pause = firstPauseMs;
    for (int i = 0; i < tries; i++) {
        if (i > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            pause *= 2;
        }
        if (step())
            return true;
        release();
    }
    return false;
}

int StartWindowFactor(bool fullScreen, int desktopScale)
{
    // A full screen is the game's own size.
    return fullScreen ? 1 : std::max(desktopScale, 1);
}

std::string LibraryStartError(const char* reason, const char* display)
{
    std::string why = "Could not start the graphics library: ";
    if (reason && *reason)
        return why + reason;
    if (!display || !*display)
        return why + "no display is set (DISPLAY is empty).";
    return why + "the display \"" + display + "\" did not accept a connection.";
}

bool Init(int width, int height, bool fullScreen)
{
    startupError.clear();
    srand(static_cast<unsigned>(time(nullptr)));
    return BringUpLibrary(width, height, fullScreen) && LoadGame();
}

bool LoadGame()
{
    if (!LoadFonts() || !LoadImage(cursor, "cursor.bmp", false))
        return false;

    buffer = create_bitmap(ScreenW(), ScreenH());
    if (!buffer)
        return Fail("Could not create the back buffer.");
    clear_to_color(buffer, 0);

    GNet.Game = false;
    GNet.isServer = true;
    ofX = 0;
    ofY = 0;

    if (!LoadImage(BMenuRight, "menu.png", true) || !LoadImage(BMenuBG[0], "menu[bg].png", true) ||
        !LoadImage(BMenuBG[1], "menu[bg2].png", true))
        return false;

    GWorld.GTurn = 0;
    GWorld.GTurnNR = 1;

    if (!LoadTileset())
        return false;

    BuildSeaMap(GWorld);
    CreateWidgets();
    if (!LoadIcons())
        return false;
    LoadShipPictures();
    LoadSounds();
    BuildWorldRest(GWorld, IconSize(BBuyIcons[0]), IconSize(BBuyIcons[1]));
    return true;
}

void Exit()
{
    // The endpoint goes first, so the other machines learn at once that this one has left.
    delete GNet.Server;
    GNet.Server = nullptr;
    delete GNet.Client;
    GNet.Client = nullptr;

    ReleaseGame();

    if (libraryUp) {
        remove_int(incr);
        SoundExit();
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        allegro_exit();
    }
    libraryUp = false;
}

void ReleaseGame()
{
    ReleaseResources();
    ReleaseSounds();
    GWorld.Release();
    stSelected = nullptr;
    DeleteWidgets();
    if (textUp)
        TextExit();
    textUp = false;
}

void ResetWorldForTests()
{
    const unsigned testSeed = 12345;
    stSelected = nullptr;
    BuildWorld(GWorld, testSeed, IconSize(BBuyIcons[0]), IconSize(BBuyIcons[1]));
    GNet.PlayerID = 0;
    ofX = 0;
    ofY = 0;
    LB_Down = false;
    LB_Hold = false;
    GNet.NetStatus.clear();
}

void ReleaseWorld()
{
    GWorld.Release();
    stSelected = nullptr;
}
