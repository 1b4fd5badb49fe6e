// A playable world for tests of the game's actions: the library headless, an 800 by 600 back buffer, the game
// fonts, plain memory images in place of the pictures, the widgets, and the world from a fixed seed.
// The input (keys, mouse, click latch, close request) starts released and is released again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx.h"
#include "support/sea_world.h"

class CShip;
class CTextFont;

namespace play {

// Colours of the stand-in images; distinct from each other, from black and from the mask colour.
int DialogColour();               // both dialog backgrounds
int FishIconColour(int kind);     // the four fish icons
int BuyIconColour();              // both shop icons
constexpr int FishIconSize = 40;
constexpr int BuyIconSize = 64;

// A ship of player GShip.size() placed by hand, as on the plain sea of the drawing tests.
using sea::AddShip;

// Press or release the left button with the pointer at (x, y), and let the click latch see it.
void PressAt(int x, int y);
void ReleaseButton();

// Whether `text` shows at (x, y) exactly as the font draws it on the plain colour `ground`: the text's box in
// `buffer` is compared pixel by pixel with the same text drawn on a fresh bitmap of that colour.
::testing::AssertionResult TextShownAt(CTextFont* font, int x, int y, const std::string& text, int colour,
                                       int ground, bool antialiased, bool centred = false);

// A test name made of the words of a case's description: "two tiles east" gives "TwoTilesEast".
std::string CaseName(const char* what);

// Pixels of `colour` inside the rectangle of `buffer` (corners inclusive).
int CountColour(int x1, int y1, int x2, int y2, int colour);

class PlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
};

} // namespace play
