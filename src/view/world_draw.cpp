#include "view/world_draw.h"

#include <cstdint>
#include <cwchar>

#include "game/map.h"
#include "game/orders.h"
#include "game/port.h"
#include "game/shop.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/session.h"
#include "platform/blend.h"
#include "platform/data_files.h"
#include "platform/text.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/ship_labels.h"
#include "view/side_panel.h"
#include "view/tinted_tiles.h"

namespace {

const int TileCount = 4;

void ReleaseTiles()
{
    ForgetTintedTiles();
    for (BITMAP*& tile : GTile) {
        if (tile)
            destroy_bitmap(tile);
        tile = nullptr;
    }
}

// Screen position of a tile's top left corner.
int ScreenX(int column)
{
    return column * CMap::TileSize - ofX;
}

int ScreenY(int row)
{
    return row * CMap::TileSize - ofY;
}

// What a ship without a sprite looks like: a plain light square inside its tile.
void DrawShipSquare(const CShip& ship)
{
    const int inset = 12;
    const int sx = ScreenX(ship.x) + inset;
    const int sy = ScreenY(ship.y) + inset;
    const int side = CMap::TileSize - 2 * inset;
    rectfill(buffer, sx, sy, sx + side - 1, sy + side - 1, makecol(235, 225, 200));
}

void DrawHighlight()
{
    const int sx = ScreenX(stSelected->x);
    const int sy = ScreenY(stSelected->y);
    BlendRectAdd(buffer, sx, sy, sx + CMap::TileSize - 1, sy + CMap::TileSize - 1, makecol(255, 255, 255), 50);
}

// Whether the panel image, drawn whole at the right edge, hides everything that the tile information can draw
// beneath it: it covers the rows of the tile information across the panel's whole width with no see-through
// pixel. Checked every frame (the image is the caller's to change); only the common 32 bpp memory image is
// looked at, any other counts as see-through.
bool PanelHidesTileInfo()
{
    BITMAP* panel = BMenuRight;
    const int th = Font ? TextHeight(Font) : 22;
    const int bottom = 270 + 6 * th; // below the last line of the ship block, with room for descenders
    if (!panel || panel->w < 173 || panel->h < bottom || bitmap_color_depth(panel) != 32 ||
        !is_memory_bitmap(panel))
        return false;
    // The library leaves out exactly the pixels equal to the mask colour. A 32 bpp row is an array of 32-bit
    // values, which the C library's wide-character search scans many at a time.
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "a 32 bpp pixel is one wide character");
    const wchar_t mask = static_cast<wchar_t>(bitmap_mask_color(panel));
    for (int y = 0; y < bottom; ++y)
        if (std::wmemchr(reinterpret_cast<const wchar_t*>(panel->line[y]), mask, static_cast<size_t>(panel->w)))
            return false;
    return true;
}

} // namespace

bool LoadTiles()
{
    return LoadTilesFrom(DataPath("tileset.bmp").c_str());
}

bool LoadTilesFrom(const char* path)
{
    ReleaseTiles();
    BITMAP* sheet = load_bitmap(path, nullptr);
    if (!sheet)
        return false;

    const int cell = CMap::TileSize;
    int k = 0;
    for (int r = 0; (r + 1) * cell <= sheet->h && k < TileCount; ++r) {
        for (int c = 0; (c + 1) * cell <= sheet->w && k < TileCount; ++c) {
            BITMAP* tile = create_bitmap(cell, cell);
            if (!tile)
                break;
            clear_to_color(tile, 0);
            blit(sheet, tile, c * cell, r * cell, 0, 0, cell, cell);
            GTile[k++] = tile;
        }
    }
    destroy_bitmap(sheet);

    if (k < TileCount) {
        ReleaseTiles();
        return false;
    }
    return true;
}

void DrawMap(const CMap& map, int px, int py)
{
    const int size = CMap::TileSize;
    for (int y = 0; y < CMap::Size; ++y) {
        for (int x = 0; x < CMap::Size; ++x) {
            const short type = map.tiles[x][y].type;
            BITMAP* image = (type >= 0 && type < TileCount) ? GTile[type] : nullptr;
            if (image)
                blit(image, buffer, 0, 0, px + x * size - ofX, py + y * size - ofY, size, size);
        }
    }
}

void DrawMoveArea(const CShip& ship)
{
    if (ship.id != GWorld.GTurn || !GWorld.Map)
        return;
    // The player to move sees a green reach; everybody else sees the same area in orange.
    const int colour = ship.id == GNet.PlayerID ? makecol(0, 255, 0) : makecol(255, 150, 0);
    NewTintedPass();
    for (int ty = 0; ty < CMap::Size; ++ty) {
        for (int tx = 0; tx < CMap::Size; ++tx) {
            const int d = GridDistance(tx, ty, ship.x, ship.y);
            if (d < 1 || d > ship.ap || GWorld.Map->tiles[tx][ty].type <= 0)
                continue;
            const int sx = ScreenX(tx);
            const int sy = ScreenY(ty);
            // Under a port lies the port's own picture, not only the tile: that one is blended where it lies.
            const short type = GWorld.Map->tiles[tx][ty].type;
            BITMAP* tile = type < TileCount ? GTile[type] : nullptr;
            if (tile && tile->w == CMap::TileSize && tile->h == CMap::TileSize && !PortAt(GWorld, tx, ty))
                DrawTintedTile(buffer, tile, sx, sy, colour, 100);
            else
                BlendRectTrans(buffer, sx, sy, sx + CMap::TileSize - 1, sy + CMap::TileSize - 1, colour, 100);
        }
    }
}

void DrawWhale(const CWhale& whale)
{
    const int sx = ScreenX(whale.x);
    const int sy = ScreenY(whale.y);
    rectfill(buffer, sx, sy, sx + CMap::TileSize, sy + CMap::TileSize, makecol(200, 0, 0));
}

void DrawPorts()
{
    BITMAP* image = GTile[Port];
    if (!image)
        return;
    for (const CPort* port : GWorld.GPort)
        masked_blit(image, buffer, 0, 0, ScreenX(port->x), ScreenY(port->y), CMap::TileSize, CMap::TileSize);
}

void DrawShips()
{
    for (const CShip* ship : GWorld.GShip) {
        if (!ship)
            continue;
        BITMAP* sprite = ship->id >= 0 && ship->id < 5 ? BShip[ship->id] : nullptr;
        if (sprite)
            masked_blit(sprite, buffer, 0, 0, ScreenX(ship->x), ScreenY(ship->y), sprite->w, sprite->h);
        else
            DrawShipSquare(*ship);
    }
}

void DrawSelected()
{
    if (!stSelected)
        return;
    DrawHighlight();
    ShowTileInfo(stSelected);
}

void DrawWorld()
{
    if (GWorld.Map)
        DrawMap(*GWorld.Map, 0, 0);
    DrawPorts();
    if (CShip* active = GWorld.ActiveShip())
        DrawMoveArea(*active);
    if (GWorld.Whale)
        DrawWhale(*GWorld.Whale);
    DrawShips();
    DrawShipNames();
    // The tile information that DrawSelected puts under the panel is drawn again over it by ShowMenu. When the
    // panel image hides everything beneath it, that first copy can never be seen: the frame leaves it out and
    // looks exactly the same, for a third less text per frame.
    if (stSelected && PanelHidesTileInfo())
        DrawHighlight();
    else
        DrawSelected();
    ShowMenu();
}
