#include "view/input.h"

#include <array>

#include "game/map.h"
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

// Which keys were down when KeyStroke last looked at them.
std::array<bool, KEY_MAX> keyWasDown{};

} // namespace

void incr()
{
    cnt++;
}
END_OF_FUNCTION(incr)

void Scroll()
{
    // The right limit uses the width of the map view, the bottom limit the whole screen height; the last step
    // is taken while the test still holds, so the view stops at 320 and 340 at 800 by 600.
    const int viewW = ScreenW() - 173;
    const int H = ScreenH();

    if (key[KEY_LEFT] && ofX > 0)
        ofX -= 20;
    else if (key[KEY_RIGHT] && ofX + viewW <= 939)
        ofX += 20;

    if (key[KEY_UP] && ofY > 0)
        ofY -= 20;
    else if (key[KEY_DOWN] && ofY + H <= 939)
        ofY += 20;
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
    if (scancode <= 0 || scancode >= KEY_MAX)
        return false;
    const bool down = key[scancode] != 0;
    const bool stroke = down && !keyWasDown[scancode];
    keyWasDown[scancode] = down;
    return stroke;
}

void ForgetKeyStrokes()
{
    keyWasDown.fill(false);
}
