// Drawing the sea into the back buffer: the tiles cut from the tileset at start-up, then every frame the
// terrain, the ports, the ships and the highlight of the hovered tile, shifted by the view offset.
#pragma once

// Cut the four tile images (land, shallow, deep, port) from the data file "tileset.bmp" (found as
// platform/data_files.h says). False when the file is missing or holds fewer than four whole 64 by 64 cells; GTile
// then stays empty.
bool LoadTiles();
// The same from any file; cells are read row by row, pixels beyond the last whole cell are ignored, and cells
// after the fourth are not used.
bool LoadTilesFrom(const char* path);

class CMap;
class CShip;
class CWhale;

// All 225 tiles of the map, opaque, shifted by (px, py) and the view offset.
void DrawMap(const CMap& map, int px, int py);
void DrawPorts();     // the port image, with transparency, on every port's tile
// The reach of the ship to move: a translucent green over every tile it can sail to on this machine's own turn,
// the same area in orange on everybody else's. Drawn over the map and the ports as DrawMap and DrawPorts left
// them: a tile without a port is copied from a kept tinted picture of its tile (view/tinted_tiles.h).
void DrawMoveArea(const CShip& ship);
// The whale: a 65 by 65 square in dark red over its tile (one pixel more than a tile to the right and below).
void DrawWhale(const CWhale& whale);
void DrawShips();     // every ship's picture (BShip) on its tile, later ships over earlier ones
void DrawSelected();  // the additive highlight of the hovered tile, then its tile information

// The world layers of a frame, back to front: terrain, ports, the reach of the ship to move, the whale, the
// ships, their names, the selection and the side panel. The main loop and the modal screens that keep the sea visible
// draw through this.
void DrawWorld();
