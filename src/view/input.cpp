#include "view/input.h"

#include <algorithm>
#include <array>

#include "game/map.h"
#include "game/ship.h"
#include "net/session.h"
#include "platform/gfx.h"
#include "platform/scale.h"

int ofX = 0;
int ofY = 0;
STile* stSelected = nullptr;
bool LB_Down = false;
bool LB_Hold = false;
std::atomic<int> cnt{0};
std::atomic<bool> CloseRequested{false};

namespace {

// Which keys were down when KeyStroke last looked at them, and which presses a KeyStroke took.
std::array<bool, KEY_MAX> keyWasDown{};
std::array<bool, KEY_MAX> keyTaken{};

constexpr int ScrollStep = 20;
constexpr int TopBarHeight = 33;    // rows 0 to 32
constexpr int SidePanelWidth = 173;
constexpr int SeaPixels = CMap::Size * CMap::TileSize;

// The least multiple of the step that is at least `pixels`.
int Steps(int pixels)
{
    return pixels <= 0 ? 0 : (pixels + ScrollStep - 1) / ScrollStep * ScrollStep;
}

bool KeyValid(int scancode)
{
    return scancode > 0 && scancode < KEY_MAX;
}

} // namespace

void incr()
{
    cnt++;
}
END_OF_FUNCTION(incr)

int ScrollMinX()
{
    return 0;
}

int ScrollMaxX()
{
    return Steps(SeaPixels - (ScreenW() - SidePanelWidth));
}

int ScrollMinY()
{
    return -Steps(TopBarHeight);
}

int ScrollMaxY()
{
    return Steps(SeaPixels - ScreenH());
}

void Scroll()
{
    // The sea's right column would stay half under the panel, its bottom row cut and its top row under the bar
    // at the plain limits (0 to 320 and 0 to 340 at 800 by 600), and the edge rows hold ports: the view goes
    // far enough for each tile to show whole, which above the sea means a strip of black under the bar.
    if (key[KEY_LEFT] && ofX > ScrollMinX())
        ofX -= ScrollStep;
    else if (key[KEY_RIGHT] && ofX < ScrollMaxX())
        ofX += ScrollStep;

    if (key[KEY_UP] && ofY > ScrollMinY())
        ofY -= ScrollStep;
    else if (key[KEY_DOWN] && ofY < ScrollMaxY())
        ofY += ScrollStep;
}

void CentreView(int tileX, int tileY)
{
    const int seaW = ScreenW() - SidePanelWidth;
    const int seaTop = TopBarHeight;
    const int cx = tileX * CMap::TileSize + CMap::TileSize / 2;
    const int cy = tileY * CMap::TileSize + CMap::TileSize / 2;
    auto grid = [](int v) { return (v >= 0 ? v + ScrollStep / 2 : v - ScrollStep / 2) / ScrollStep * ScrollStep; };
    ofX = std::clamp(grid(cx - seaW / 2), ScrollMinX(), ScrollMaxX());
    ofY = std::clamp(grid(cy - (seaTop + (ScreenH() - seaTop) / 2)), ScrollMinY(), ScrollMaxY());
}

void CentreOnOwnShip()
{
    const int own = GNet.PlayerID;
    if (own < 0 || own >= static_cast<int>(GWorld.GShip.size()) || !GWorld.GShip[own])
        return;
    CentreView(GWorld.GShip[own]->x, GWorld.GShip[own]->y);
}

void HoverThink(CMap& map)
{
    // Over the side panel or the top bar the selection stays where it was.
    const int px = PointerX();
    const int py = PointerY();
    if (px >= ScreenW() - 165 || py <= 32)
        return;
    const int wx = px + ofX;
    const int wy = py + ofY;
    // A pointer exactly on a tile's edge line belongs to no tile.
    if (wx % CMap::TileSize == 0 || wy % CMap::TileSize == 0)
        return;
    if (wx < 0 || wy < 0)
        return;
    if (STile* tile = map.At(wx / CMap::TileSize, wy / CMap::TileSize))
        stSelected = tile;
}

void MouseThink()
{
    // A press that came and went since the last sample counts as down for this one sample. The note is taken
    // every time, so that a press already seen while held does not come back after its release.
    const bool pressedMeanwhile = GfxTakeMousePress();
    if ((mouse_b & 1) || pressedMeanwhile) {
        LB_Down = true;
    } else {
        LB_Down = false;
        LB_Hold = false;
    }
}

bool KeyStroke(int scancode)
{
    if (!KeyValid(scancode))
        return false;
    const bool down = key[scancode] != 0;
    const bool stroke = down && !keyWasDown[scancode];
    keyWasDown[scancode] = down;
    keyTaken[scancode] = down && (keyTaken[scancode] || stroke);
    return stroke;
}

bool KeyHeld(int scancode)
{
    if (!KeyValid(scancode))
        return false;
    if (!key[scancode]) {
        keyWasDown[scancode] = false;
        keyTaken[scancode] = false;
        return false;
    }
    return !keyTaken[scancode];
}

void TakeKeyPress(int scancode)
{
    if (!KeyValid(scancode) || !key[scancode])
        return;
    keyWasDown[scancode] = true;
    keyTaken[scancode] = true;
}

void ForgetKeyStrokes()
{
    keyWasDown.fill(false);
    keyTaken.fill(false);
}
