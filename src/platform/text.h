// TrueType text drawn into bitmaps.
//
// A font is one face file at one pixel size. Glyphs are rasterised once and kept, because the game draws the
// same few strings thousands of times a minute. Text is always drawn as the literal characters given (never as
// a format), with a transparent background, either antialiased (coverage blended onto the bitmap) or plain
// (each pixel either set or left). Works on memory bitmaps of 15, 16, 24 and 32 bits per pixel and honours the
// bitmap's clip rectangle.
#pragma once

#include <string>

#include "platform/gfx.h"

class CTextFont;

// Start and stop the text layer; fonts can only be loaded in between. Starting it again while it runs does
// nothing. Fonts still loaded when it stops measure and draw nothing afterwards; TextDestroyFont still frees them.
bool TextInit();
void TextExit();

// Load a face file; null when the file is missing or not a font. The size is set separately.
CTextFont* TextLoadFont(const char* path);
void TextDestroyFont(CTextFont* font);

// Set the pixel size; the text height reported afterwards equals this size. Until a size is set, a font measures
// and draws nothing.
void TextSetSize(CTextFont* font, int pixels);
int TextHeight(const CTextFont* font);
int TextLength(CTextFont* font, const std::string& text);

// Draw with the top left of the text box at (x, y): the baseline lies at y plus the face's ascender at the set
// size, and characters follow one another by their advances, as TextLength counts them. `colour` is a colour
// value of the bitmap's depth. Antialiased text mixes each channel as (colour * a + dest * (255 - a)) / 255 for
// a glyph coverage a of 0 to 255; plain text sets the covered pixels to `colour`.
void TextDraw(BITMAP* bmp, CTextFont* font, int x, int y, int colour, const std::string& text, bool antialiased);
// Draw centred horizontally on x.
void TextDrawCentre(BITMAP* bmp, CTextFont* font, int x, int y, int colour, const std::string& text,
                    bool antialiased);
