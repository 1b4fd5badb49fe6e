// The images and fonts the game draws with, loaded once at start-up (app/startup.h) and released once at exit.
#pragma once

#include "platform/gfx.h"

class CTextFont;

extern BITMAP* buffer;          // the back buffer: every frame is drawn here and then copied to the screen
extern BITMAP* cursor;          // the pointer image
extern BITMAP* BMenuRight;      // the right-hand panel
extern BITMAP* BMenuBG[2];      // [0] behind the menus and dialogs, [1] behind the port screen
extern BITMAP* GTile[4];        // the tile images by terrain kind
extern BITMAP* BFishIcons[4];   // small, large, huge and other fish
extern BITMAP* BBuyIcons[4];    // the shop offers' icons by offer kind; [2] and [3] stay empty
extern BITMAP* BShip[5];        // each ship's picture by player index; a ship without one is drawn as a square

extern CTextFont* Font;         // headlines and the tile information, 22 pixels
extern CTextFont* Font12;       // text inputs, shop offers, port screen, names on the sea
extern CTextFont* Font14;       // the top bar
extern CTextFont* Font16B;      // button captions

// Destroy every image and font above and set each back to null; safe when some were never loaded.
void ReleaseResources();
