#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/startup.h"
#include "game/map.h"
#include "game/port.h"
#include "game/ship.h"
#include "game/whale.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "support/headless.h"
#include "support/play_world.h"
#include "support/sea_world.h"
#include "view/ship_labels.h"
#include "view/side_panel.h"
#include "view/text_fit.h"
#include "view/world_draw.h"

namespace {

using sea::SeaTest;

const int Background = 0; // the buffer is cleared to black before each drawing

int BarColour() { return makecol(140, 100, 63); }
int FieldColour() { return makecol(191, 154, 99); }
int PanelColour() { return makecol(225, 205, 165); }

// One text line the way the panel must show it: literal characters, black, antialiased, top left at (x, y).
struct SLine {
    CTextFont** font;
    int x, y;
    std::string text;
};

class PanelTest : public SeaTest {
protected:
    static void SetUpTestSuite()
    {
        EnsureHeadless();
        textUp = TextInit();
        Font = TextLoadFont("data/serafina.ttf");
        Font14 = TextLoadFont("data/font.ttf");
        Font12 = TextLoadFont("data/font.ttf");
        if (Font)
            TextSetSize(Font, 22);
        if (Font14)
            TextSetSize(Font14, 14);
        if (Font12)
            TextSetSize(Font12, 12);
    }

    static void TearDownTestSuite()
    {
        if (Font)
            TextDestroyFont(Font);
        if (Font14)
            TextDestroyFont(Font14);
        if (Font12)
            TextDestroyFont(Font12);
        Font = Font14 = Font12 = nullptr;
        if (textUp)
            TextExit();
        textUp = false;
    }

    void SetUp() override
    {
        SeaTest::SetUp();
        ASSERT_TRUE(textUp);
        ASSERT_NE(Font, nullptr) << "data/serafina.ttf";
        ASSERT_NE(Font14, nullptr) << "data/font.ttf";
        ASSERT_EQ(TextHeight(Font), 22);
    }

    void TearDown() override
    {
        if (BMenuRight)
            destroy_bitmap(BMenuRight);
        BMenuRight = nullptr;
        SeaTest::TearDown();
    }

    // A panel image of one colour whose bottom 40 rows are see-through.
    static void MakePanel()
    {
        BMenuRight = create_bitmap(173, 600);
        clear_to_color(BMenuRight, PanelColour());
        rectfill(BMenuRight, 0, 560, 172, 599, makecol(255, 0, 255));
    }

    // The lines drawn onto a black 800 by 600 bitmap.
    static BITMAP* Expected(const std::vector<SLine>& lines)
    {
        BITMAP* bmp = create_bitmap(800, 600);
        clear_to_color(bmp, Background);
        for (const SLine& line : lines)
            TextDraw(bmp, *line.font, line.x, line.y, makecol(0, 0, 0), line.text, true);
        return bmp;
    }

    // Pixels in which two bitmaps differ.
    static int Differences(BITMAP* a, BITMAP* b)
    {
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                n += getpixel(a, x, y) != getpixel(b, x, y);
        return n;
    }

    // Draw the tile information on a blank white buffer and compare it with the expected lines drawn the same way.
    void ExpectTileInfo(STile* tile, const std::vector<SLine>& lines)
    {
        clear_to_color(buffer, makecol(255, 255, 255));
        ShowTileInfo(tile);
        BITMAP* expected = create_bitmap(800, 600);
        clear_to_color(expected, makecol(255, 255, 255));
        for (const SLine& line : lines) {
            TextDraw(expected, *line.font, line.x, line.y, makecol(0, 0, 0), line.text, true);
            // Guard against a comparison of two empty pictures: each line leaves ink in its own row band.
            EXPECT_GT(sea::CountOther(expected, line.x, line.y, 799, line.y + 21, makecol(255, 255, 255)), 0)
                << line.text;
        }
        EXPECT_EQ(Differences(buffer, expected), 0);
        destroy_bitmap(expected);
    }

    static bool textUp;
};

bool PanelTest::textUp = false;

// --- Status bar ----------------------------------------------------------------------------------------------

TEST_F(PanelTest, BarAndFieldsSitAtTheirRectanglesInTheirColours)
{
    ShowMenu(); // no ship yet: the fields stay empty
    const int fields = 246 * 23 + 96 * 23 + 96 * 23;
    EXPECT_EQ(sea::CountColour(buffer, 0, 0, 650, 32, BarColour()), 651 * 33 - fields);
    EXPECT_EQ(sea::CountColour(buffer, 5, 5, 250, 27, FieldColour()), 246 * 23);
    EXPECT_EQ(sea::CountColour(buffer, 255, 5, 350, 27, FieldColour()), 96 * 23);
    EXPECT_EQ(sea::CountColour(buffer, 355, 5, 450, 27, FieldColour()), 96 * 23);
    EXPECT_EQ(sea::CountColour(buffer, 0, 0, 799, 599, Background), 800 * 600 - 651 * 33);
}

TEST_F(PanelTest, BarNamesThePlayerToMoveWithTurnGoldAndHarpoons)
{
    sea::AddShip(3, 3, "Ahab")->gold = 25;
    CShip* second = sea::AddShip(4, 4, "Ishmael 100%s%n");
    second->gold = 1234;
    second->harpoons = 2;
    GWorld.GTurn = 1; // another player's turn: the bar shows that player, not the local one
    GWorld.GTurnNR = 7;   // at 17 the text would reach past the field's edge, and the name would be shortened
    ShowMenu();

    BITMAP* expected = Expected({});
    rectfill(expected, 0, 0, 650, 32, BarColour());
    rectfill(expected, 5, 5, 250, 27, FieldColour());
    rectfill(expected, 255, 5, 350, 27, FieldColour());
    rectfill(expected, 355, 5, 450, 27, FieldColour());
    TextDraw(expected, Font14, 10, 10, 0, "Ishmael 100%s%n's turn - Turn 7", true);
    TextDraw(expected, Font14, 260, 10, 0, "Gold: 1234", true);
    TextDraw(expected, Font14, 360, 10, 0, "Harpoons: 2", true);
    EXPECT_GT(sea::CountOther(expected, 10, 10, 249, 26, FieldColour()), 0);
    EXPECT_GT(sea::CountOther(expected, 260, 10, 349, 26, FieldColour()), 0);
    EXPECT_GT(sea::CountOther(expected, 360, 10, 449, 26, FieldColour()), 0);
    EXPECT_EQ(Differences(buffer, expected), 0);
    destroy_bitmap(expected);
}

TEST_F(PanelTest, NetworkStatusShowsInTheFreePartOfTheBarAndStaysThere)
{
    GNet.NetStatus = "Hosting on 192.168.100.200 and a very long tail of words that does not fit";
    ShowMenu();
    EXPECT_GT(sea::CountOther(buffer, 455, 3, 645, 15, BarColour()), 0) << "first line";
    EXPECT_GT(sea::CountOther(buffer, 455, 17, 645, 29, BarColour()), 0) << "second line";
    // Nothing spills over the field before it or under the panel, which starts at x 627.
    EXPECT_EQ(sea::CountColour(buffer, 626, 0, 650, 32, BarColour()), 25 * 33);
    EXPECT_EQ(sea::CountColour(buffer, 651, 0, 799, 40, Background), 149 * 41);
    EXPECT_EQ(sea::CountColour(buffer, 451, 0, 454, 32, BarColour()), 4 * 33);

    // A status that fits stays on one line.
    clear_to_color(buffer, Background);
    GNet.NetStatus = "Hosting on 10.0.0.2";
    ShowMenu();
    EXPECT_GT(sea::CountOther(buffer, 455, 10, 625, 22, BarColour()), 0);
    EXPECT_EQ(sea::CountOther(buffer, 455, 0, 625, 8, BarColour()), 0);
    EXPECT_EQ(sea::CountOther(buffer, 455, 24, 625, 32, BarColour()), 0);

    clear_to_color(buffer, Background);
    GNet.NetStatus = "Port Royale";
    ShowMenu();
    BITMAP* bar = create_bitmap(800, 600);
    blit(buffer, bar, 0, 0, 0, 0, 800, 600);
    clear_to_color(buffer, Background);
    GNet.NetStatus.clear();
    ShowMenu();
    int changed = Differences(buffer, bar);
    EXPECT_GT(changed, 0);
    EXPECT_EQ(sea::CountColour(buffer, 455, 0, 645, 32, BarColour()), 191 * 33) << "empty status, empty bar";
    destroy_bitmap(bar);
}

// A long name is shortened with "..." so that the turn number always shows whole inside the first field.
TEST_F(PanelTest, TheTurnTextShortensTheNameBeforeTheNumber)
{
    struct Case {
        const char* name;
        int turn;
        bool shortened;
    };
    const Case cases[] = {
        {"Ahab", 1, false},
        {"Ishmael 100%s%n", 7, false},
        {"Ishmael 100%s%n", 17, true},
        {"WWWWWWWWWW", 23, true},
        {"MMMMMMMMMM", 1234567, true},
        {"W", 2147483646, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tail = "'s turn - Turn " + std::to_string(c.turn);
        const std::string text = TurnText(Font14, c.name, c.turn, TurnTextRoom);
        EXPECT_LE(TextLength(Font14, text), TurnTextRoom);
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << "the number is whole";
        const std::string name = text.substr(0, text.size() - tail.size());
        if (c.shortened) {
            ASSERT_GE(name.size(), 4u);
            EXPECT_EQ(name.substr(name.size() - 3), "...");
            EXPECT_EQ(std::string(c.name).substr(0, name.size() - 3), name.substr(0, name.size() - 3));
        } else {
            EXPECT_EQ(name, c.name);
        }
    }

    // The bar shows exactly that text, and no ink reaches the field's right end.
    sea::AddShip(3, 3, "WWWWWWWWWW");
    GWorld.GTurnNR = 23;
    ShowMenu();
    BITMAP* expected = Expected({});
    rectfill(expected, 0, 0, 650, 32, BarColour());
    rectfill(expected, 5, 5, 250, 27, FieldColour());
    TextDraw(expected, Font14, 10, 10, 0, TurnText(Font14, "WWWWWWWWWW", 23, TurnTextRoom), true);
    int differ = 0;
    for (int y = 5; y <= 27; ++y)
        for (int x = 5; x <= 250; ++x)
            differ += getpixel(buffer, x, y) != getpixel(expected, x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(sea::CountOther(buffer, 247, 5, 250, 27, FieldColour()), 0);
    destroy_bitmap(expected);
}

// Texts broken into lines that fit: at spaces, inside a word too long for a line, and shortened at the last line.
TEST_F(PanelTest, StatusTextsWrapWithinTheirLines)
{
    struct Case {
        const char* what;
        std::string text;
        int lines;
        bool shortened;
    };
    const Case cases[] = {
        {"one line", "Hosting on 10.0.0.2", 1, false},
        {"two lines at a space", "Hosting on 10.0.0.2, 10.0.0.5", 2, false},
        {"a word longer than a line", std::string(40, 'W'), 2, true},
        {"too long for two lines", "Could not join: the host runs another version of Tidewater, a newer one", 2, true},
    };
    const int room = 800 - 173 - 2 - 460;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = WrapText(Font12, c.text, room, 2);
        ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
        std::string all;
        for (const std::string& line : lines) {
            EXPECT_LE(TextLength(Font12, line), room) << line;
            all += line;
        }
        EXPECT_EQ(lines.back().size() >= 3 && lines.back().substr(lines.back().size() - 3) == "...", c.shortened);
        if (!c.shortened) {
            EXPECT_EQ(lines.size() == 1 ? lines[0] : lines[0] + " " + lines[1], c.text);
        }
    }
}

// A message for the player stands in a field under the bar, centred over the sea, for its time; the status text
// stays where it is meanwhile.
TEST_F(PanelTest, AMessageStandsUnderTheBarForItsTime)
{
    GNet.NetStatus = "Hosting on 10.0.0.2";
    ShowHint(WhaleHuntText);
    EXPECT_EQ(HintText(), WhaleHuntText);
    ShowMenu();
    const int w = TextLength(Font14, WhaleHuntText);
    const int x1 = (627 - w) / 2 - 10;
    EXPECT_EQ(getpixel(buffer, x1 + 2, 39), FieldColour());
    EXPECT_EQ(getpixel(buffer, x1, 48), BarColour()) << "its outline";
    EXPECT_TRUE(play::TextShownAt(Font14, x1 + 10, 42, WhaleHuntText, makecol(0, 0, 0), FieldColour(), true));
    EXPECT_GT(sea::CountOther(buffer, 455, 10, 625, 22, BarColour()), 0) << "the status text";

    for (int i = 0; i < HintShownTicks - 1; ++i)
        AgeHint();
    EXPECT_EQ(HintText(), WhaleHuntText);
    AgeHint();
    EXPECT_EQ(HintText(), "");
    clear_to_color(buffer, Background);
    ShowMenu();
    EXPECT_EQ(sea::CountColour(buffer, 0, 37, 626, 59, FieldColour()), 0) << "gone";
    GNet.NetStatus.clear();
}

// While muted the status area says "Sound off": alone in the middle of the bar, or on the second line under the
// first line of another status.
TEST_F(PanelTest, SoundOffShowsInTheStatusAreaWhileMuted)
{
    SoundSetMuted(true);
    GNet.NetStatus.clear();
    ShowMenu();
    EXPECT_TRUE(play::TextShownAt(Font12, 460, 10, "Sound off", makecol(0, 0, 0), BarColour(), true));

    clear_to_color(buffer, Background);
    GNet.NetStatus = "Hosting on 192.168.100.200 and a very long tail of words that does not fit";
    ShowMenu();
    EXPECT_GT(sea::CountOther(buffer, 455, 3, 625, 15, BarColour()), 0) << "the status's first line";
    EXPECT_TRUE(play::TextShownAt(Font12, 460, 17, "Sound off", makecol(0, 0, 0), BarColour(), true));

    SoundSetMuted(false);
    clear_to_color(buffer, Background);
    GNet.NetStatus.clear();
    ShowMenu();
    EXPECT_EQ(sea::CountColour(buffer, 455, 0, 625, 32, BarColour()), 171 * 33) << "unmuted: an empty status";
}

TEST_F(PanelTest, PanelImageIsDrawnMaskedAtTheRightEdge)
{
    MakePanel();
    clear_to_color(buffer, makecol(1, 2, 3));
    ShowMenu();
    EXPECT_EQ(sea::CountColour(buffer, 627, 0, 799, 559, PanelColour()), 173 * 560);
    EXPECT_EQ(sea::CountColour(buffer, 627, 560, 799, 599, makecol(1, 2, 3)), 173 * 40) << "masked rows";
    EXPECT_EQ(getpixel(buffer, 626, 300), makecol(1, 2, 3));
    EXPECT_EQ(getpixel(buffer, 626, 20), BarColour()) << "the bar runs under the panel";
}

TEST_F(PanelTest, PanelShowsTileInformationOnlyWithASelection)
{
    MakePanel();
    ShowMenu();
    EXPECT_EQ(sea::CountColour(buffer, 627, 0, 799, 559, PanelColour()), 173 * 560);

    stSelected = GWorld.Map->At(2, 2);
    clear_to_color(buffer, Background);
    ShowMenu();
    EXPECT_GT(sea::CountOther(buffer, 660, 30, 799, 51, PanelColour()), 0) << "\"Shallow Water\" over the panel";
}

// --- Tile information ----------------------------------------------------------------------------------------

TEST_F(PanelTest, ShallowWaterDescription)
{
    ExpectTileInfo(GWorld.Map->At(2, 2), {{&Font, 660, 30, "Shallow Water"},
                                   {&Font, 660, 74, "Small Fish: Common"},
                                   {&Font, 660, 96, "Large Fish: Seldom"},
                                   {&Font, 660, 118, "Huge Fish: Very rare"},
                                   {&Font, 660, 140, "Other: Common"}});
}

TEST_F(PanelTest, DeepWaterDescription)
{
    // "Small Fish: Uncommon" is wider than the panel leaves it: its last word goes onto the next line. The empty
    // line under the name gives way, so that the block still ends on the panel's upper card (row 169).
    ExpectTileInfo(GWorld.Map->At(7, 7), {{&Font, 660, 30, "Deep Water"},
                                   {&Font, 660, 52, "Small Fish:"},
                                   {&Font, 660, 74, "Uncommon"},
                                   {&Font, 660, 96, "Large Fish: Common"},
                                   {&Font, 660, 118, "Huge Fish: Seldom"},
                                   {&Font, 660, 140, "Other: Very rare"}});
}

// No ink of a terrain text right of the panel's last 4 columns or below its upper card, on every kind of tile (a
// port's tile with its port): drawn on white, the rightmost columns and the rows under the card stay white.
TEST_F(PanelTest, EveryTerrainTextStaysInsideThePanel)
{
    const int white = makecol(255, 255, 255);
    const int tiles[][2] = {{2, 2}, {7, 7}, {0, 0}, {14, 7}, {7, 0}, {0, 7}, {7, 14}};
    for (const auto& t : tiles) {
        clear_to_color(buffer, white);
        ShowTileInfo(GWorld.Map->At(t[0], t[1]));
        EXPECT_GT(sea::CountOther(buffer, 660, 30, 795, 200, white), 0) << t[0] << ", " << t[1];
        EXPECT_EQ(sea::CountOther(buffer, 796, 0, 799, 599, white), 0) << t[0] << ", " << t[1];
        EXPECT_EQ(sea::CountOther(buffer, 627, 170, 799, 260, white), 0) << t[0] << ", " << t[1];
    }
}

TEST(WrapWordsTest, BreaksAtSpacesSoThatEachLineFits)
{
    ASSERT_TRUE(EnsureHeadless());
    ASSERT_TRUE(TextInit());
    CTextFont* font = TextLoadFont("data/serafina.ttf");
    ASSERT_NE(font, nullptr);
    TextSetSize(font, 22);
    const int fits = TextLength(font, "Small Fish:");
    struct SCase {
        const char* text;
        int room;
        std::vector<std::string> lines;
    };
    const std::vector<SCase> cases = {
        {"Small Fish: Uncommon", 1000, {"Small Fish: Uncommon"}},
        {"Small Fish: Uncommon", fits, {"Small Fish:", "Uncommon"}},
        {"Small Fish: Uncommon", fits - 1, {"Small", "Fish:", "Uncommon"}},
        // A word wider than the room stands whole on its own line.
        {"Uncommon", 5, {"Uncommon"}},
        {"", 100, {""}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(WrapWords(font, c.text, c.room), c.lines) << c.text << " in " << c.room;
    TextDestroyFont(font);
}

TEST_F(PanelTest, LandDescription)
{
    ExpectTileInfo(GWorld.Map->At(0, 0), {{&Font, 660, 50, "Land"}});
}

TEST_F(PanelTest, PortDescriptionNamesTheLastPortOnTheTile)
{
    GWorld.GPort[3]->dockingSpace = 4;
    GWorld.GPort[3]->dockingFee = 7;
    ExpectTileInfo(GWorld.Map->At(14, 7), {{&Font, 660, 50, "Port Huelva"},
                                    {&Font, 660, 94, "Docking Space: 4"},
                                    {&Font, 660, 116, "Docking Fee: 7"}});

    GWorld.GPort.push_back(new CPort("Port 50%d", 14, 7));
    GWorld.GPort.back()->dockingSpace = 1;
    GWorld.GPort.back()->dockingFee = 9;
    ExpectTileInfo(GWorld.Map->At(14, 7), {{&Font, 660, 50, "Port 50%d"},
                                    {&Font, 660, 94, "Docking Space: 1"},
                                    {&Font, 660, 116, "Docking Fee: 9"}});
}

TEST_F(PanelTest, PortTileWithoutAPortShowsNoTerrainBlock)
{
    GWorld.Map->SetTile(3, 3, Port);
    ExpectTileInfo(GWorld.Map->At(3, 3), {});
    EXPECT_EQ(sea::CountOther(buffer, 0, 0, 799, 599, makecol(255, 255, 255)), 0);
}

// Hovering the whale: the panel names it and what it takes to hunt it, where a ship's block would be.
TEST_F(PanelTest, TheWhalesTileNamesTheWhaleAndWhatHuntingItTakes)
{
    GWorld.Whale->x = 7;
    GWorld.Whale->y = 7;
    std::vector<SLine> lines{{&Font, 660, 30, "Deep Water"},
                             {&Font, 660, 52, "Small Fish:"},
                             {&Font, 660, 74, "Uncommon"},
                             {&Font, 660, 96, "Large Fish: Common"},
                             {&Font, 660, 118, "Huge Fish: Seldom"},
                             {&Font, 660, 140, "Other: Very rare"},
                             {&Font, 710, 270, "Whale"}};
    const std::vector<std::string> hunt = WrapText(Font, WhalePanelText, 86, 4);
    EXPECT_EQ(hunt.size(), 4u);
    EXPECT_EQ(hunt[0] + " " + hunt[1] + " " + hunt[2] + " " + hunt[3], WhalePanelText) << "the whole text shows";
    for (size_t i = 0; i < hunt.size(); ++i)
        lines.push_back({&Font, 710, 292 + 22 * static_cast<int>(i), hunt[i]});
    ExpectTileInfo(GWorld.Map->At(7, 7), lines);
}

TEST_F(PanelTest, ShipBlockShowsEveryShipOnTheTileWithTheTerrain)
{
    sea::AddShip(9, 9);
    CShip* a = sea::AddShip(2, 3, "Ahab");
    a->size = 3;
    a->ap = 1;
    a->apMax = 4;
    a->hull = 40;
    a->hullMax = 45;
    a->cargo = 12;
    a->cargoMax = 30;
    CShip* b = sea::AddShip(2, 3, "Stubb");
    // Each player's name is centred on x 678, under the helm picture and left of the block's rows.
    const int ahabX = 678 - TextLength(Font, "Ahab") / 2, stubbX = 678 - TextLength(Font, "Stubb") / 2;
    ExpectTileInfo(GWorld.Map->At(2, 3), {{&Font, ahabX, 346, "Ahab"},
                                   {&Font, stubbX, 346, "Stubb"},
                                   {&Font, 710, 270, "ID: 1"},
                                   {&Font, 710, 292, "Size: 3"},
                                   {&Font, 710, 314, "AP: 1/4"},
                                   {&Font, 710, 336, "Hull: 40/45"},
                                   {&Font, 710, 358, "Cargo: 12/30"},
                                   {&Font, 710, 270, "ID: 2"},
                                   {&Font, 710, 292, "Size: " + std::to_string(b->size)},
                                   {&Font, 710, 314, "AP: 2/2"},
                                   {&Font, 710, 336, "Hull: 2/2"},
                                   {&Font, 710, 358, "Cargo: 0/10"},
                                   {&Font, 660, 30, "Shallow Water"},
                                   {&Font, 660, 74, "Small Fish: Common"},
                                   {&Font, 660, 96, "Large Fish: Seldom"},
                                   {&Font, 660, 118, "Huge Fish: Very rare"},
                                   {&Font, 660, 140, "Other: Common"}});
}

// The box round the pixels that a ship's name adds to the tile information (x2 is -1 when it adds none).
struct SInk {
    int x1 = 10000, y1 = 10000, x2 = -1, y2 = -1;
};

SInk NameInk(CShip& ship, const char* name)
{
    STile* tile = GWorld.Map->At(ship.x, ship.y);
    ship.name = "";
    clear_to_color(buffer, makecol(255, 255, 255));
    ShowTileInfo(tile);
    BITMAP* nameless = create_bitmap(800, 600);
    blit(buffer, nameless, 0, 0, 0, 0, 800, 600);
    ship.name = name;
    clear_to_color(buffer, makecol(255, 255, 255));
    ShowTileInfo(tile);
    SInk ink;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (getpixel(buffer, x, y) != getpixel(nameless, x, y)) {
                ink.x1 = std::min(ink.x1, x);
                ink.y1 = std::min(ink.y1, y);
                ink.x2 = std::max(ink.x2, x);
                ink.y2 = std::max(ink.y2, y);
            }
    destroy_bitmap(nameless);
    return ink;
}

TEST_F(PanelTest, APlayersNameStaysUnderTheHelmOnAtMostTwoLines)
{
    // The part of the panel the name may use: under the helm picture, left of the ship block's rows at x 710.
    const int left = 649, right = 707, top = 344, bottom = 388;
    ASSERT_GT(TextLength(Font, "Captain Ahab"), right - left + 1);
    ASSERT_LE(TextLength(Font, "Captain"), right - left + 1);
    CShip* ship = sea::AddShip(2, 3);
    ASSERT_GT(TextLength(Font, "Queequeg Q"), right - left + 1);
    const struct {
        const char* name;
        bool twoLines;
    } cases[] = {{"Ahab", false},
                 {"Captain Ahab", true},
                 {"QueequegQu", true},
                 {"Bartholomew Roberts of the Sea", true}};
    for (const auto& c : cases) {
        const SInk ink = NameInk(*ship, c.name);
        EXPECT_TRUE(ink.x1 >= left && ink.x2 <= right && ink.y1 >= top && ink.y2 <= bottom)
            << c.name << ": " << ink.x1 << "," << ink.y1 << " to " << ink.x2 << "," << ink.y2;
        EXPECT_EQ(ink.y2 > top + 22, c.twoLines) << c.name;
    }

    // A name with a space breaks there, each part centred under the helm.
    NameInk(*ship, "Captain Ahab");
    const int white = makecol(255, 255, 255), black = makecol(0, 0, 0);
    EXPECT_TRUE(play::TextShownAt(Font, 678, 346, "Captain", black, white, true, true));
    EXPECT_TRUE(play::TextShownAt(Font, 678, 368, "Ahab", black, white, true, true));
}

// --- The world layers of a frame ----------------------------------------------------------------------------

// A world in play: two ships, the first to move with its reach, the whale beside it, the hovered tile a ship's.
void SetUpPlay()
{
    CShip* a = sea::AddShip(5, 5, "Ahab");
    BShip[a->id] = create_bitmap(40, 40);
    clear_to_color(BShip[a->id], makecol(250, 250, 250));
    rectfill(BShip[a->id], 0, 0, 39, 9, makecol(255, 0, 255));
    sea::AddShip(9, 4, "Queequeg");
    GWorld.Whale->x = 6;
    GWorld.Whale->y = 5;
    stSelected = GWorld.Map->At(5, 5);
    GNet.NetStatus = "Connecting to 10.0.0.2";
}

// The layers one by one, in the order of the frame.
void DrawLayersByHand()
{
    DrawMap(*GWorld.Map, 0, 0);
    DrawPorts();
    DrawMoveArea(*GWorld.GShip[GWorld.GTurn]);
    DrawWhale(*GWorld.Whale);
    DrawShips();
    DrawShipNames();
    DrawSelected();
    ShowMenu();
}

TEST_F(PanelTest, WorldFrameIsTheLayersInOrder)
{
    for (bool seeThrough : {false, true}) {
        MakePanel();
        if (seeThrough)
            rectfill(BMenuRight, 0, 60, 172, 120, makecol(255, 0, 255)); // a window onto the text beneath
        else
            rectfill(BMenuRight, 0, 560, 172, 599, PanelColour()); // a panel with nothing to see through
        SetUpPlay();
        clear_to_color(buffer, 0);
        DrawLayersByHand();
        BITMAP* expected = create_bitmap(800, 600);
        blit(buffer, expected, 0, 0, 0, 0, 800, 600);

        clear_to_color(buffer, 0);
        DrawWorld();
        EXPECT_EQ(Differences(buffer, expected), 0) << (seeThrough ? "panel with holes" : "opaque panel");
        destroy_bitmap(expected);
        destroy_bitmap(BMenuRight);
        BMenuRight = nullptr;
        ResetWorldForTests();
    }
}

TEST_F(PanelTest, WorldLayersCoverOneAnother)
{
    MakePanel();
    SetUpPlay();
    GWorld.Whale->x = 4; // the whale inside the reach, then a ship over the whale
    GWorld.Whale->y = 5;
    GWorld.GShip[1]->x = 4;
    GWorld.GShip[1]->y = 5;
    clear_to_color(buffer, 0);
    DrawWorld();

    // Reach under the whale: the whale's square shows pure red at the edge of its tile.
    EXPECT_EQ(getpixel(buffer, 4 * 64 + 1, 5 * 64 + 1), makecol(200, 0, 0));
    // The ship on the whale's tile is drawn over the whale.
    const int onWhale = getpixel(buffer, 4 * 64 + 32, 5 * 64 + 32);
    EXPECT_NE(onWhale, makecol(200, 0, 0));
    EXPECT_GT(sea::Green(onWhale), 100);
    // The reach lies on the water next to the ship.
    const int reach = getpixel(buffer, 5 * 64 + 32, 4 * 64 + 32);
    EXPECT_NE(reach, sea::TileColour(DeepWater));
    EXPECT_GT(sea::Green(reach), sea::Green(sea::TileColour(DeepWater)));
    // The hovered tile's ship is brightened by the highlight; its see-through rows show the brightened water.
    const int ship = getpixel(buffer, 5 * 64 + 20, 5 * 64 + 20);
    EXPECT_EQ(ship, makecol(255, 255, 255));
    const int water = getpixel(buffer, 5 * 64 + 20, 5 * 64 + 5);
    EXPECT_GT(sea::Blue(water), sea::Blue(sea::TileColour(DeepWater)));
    // The panel covers the map beneath it, and the bar runs along the top.
    EXPECT_EQ(getpixel(buffer, 640, 200), PanelColour());
    EXPECT_EQ(getpixel(buffer, 600, 2), BarColour());
}

} // namespace
