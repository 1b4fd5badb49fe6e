// The list of games in the new-game menu: the heading, what each row says, the chosen and the full game, the
// empty list while searching and after, and a click taking an address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/discovery.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/game_list.h"
#include "screens/widgets.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;

// maxShips is always 5, so a game built with 5 ships is full.
SFoundGame Found(const char* name, int ships, const char* address)
{
    SFoundGame g;
    g.name = name;
    g.ships = ships;
    g.maxShips = 5;
    g.address = address;
    return g;
}

// One row's bounds as GameListRow reports them. MidX and MidY round down (e.g. rows 210 to 240
// give 225).
struct SRow {
    int x1, y1, x2, y2;
    int MidX() const { return (x1 + x2) / 2; }
    int MidY() const { return (y1 + y2) / 2; }
};

// Row asks GameListRow for the bounds of row i even past the end of the list. The tests use Row(3)
// and Row(5) to check that nothing is drawn there.
SRow Row(int i)
{
    SRow r;
    GameListRow(i, r.x1, r.y1, r.x2, r.y2);
    return r;
}

class GameListTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // The buffer starts as dialog ground, so every check of the "ground" colour below compares
        // against what DrawGameList left or painted.
        clear_to_color(buffer, play::DialogColour());
    }
    int Face() const { return makecol(191, 154, 99); }
    int Edge() const { return makecol(151, 115, 60); }
    int Black() const { return makecol(0, 0, 0); }
    // Puts Font12 in the middle of a row: (row height − text height) / 2. With an odd difference,
    // the integer division leaves the extra pixel below the text.
    int TextTop() const { return (GameListRowHeight - TextHeight(Font12)) / 2; }
};

// A list under a heading, not buttons: rows on the dialog's ground with a line under each; the chosen row (the
// address in "IP:") on the widgets' face; a full game in the outline colour.
TEST_F(GameListTest, RowsUnderTheHeadingWithTheChosenOneHighlighted)
{
    const std::vector<SFoundGame> games{Found("Hal", 3, "192.168.1.20"), Found("Ahab", 5, "10.0.0.7"),
                                        Found("Flask", 1, "10.0.0.9")};
    EXPECT_EQ(DrawGameList(games, "10.0.0.9", true), "");
    EXPECT_TRUE(play::TextShownAt(Font12, 400, GameListHeadingY(), "Games on this network", Black(),
                                  play::DialogColour(), true, true));

    struct Case {
        int row;
        int ground;
        int colour;
    };
    // Row 0 is plain (black on ground), row 1 is Ahab's full game (5 of 5, outline colour), row 2
    // is the chosen one (black on the face).
    const Case cases[] = {{0, play::DialogColour(), makecol(0, 0, 0)},
                          {1, play::DialogColour(), makecol(151, 115, 60)},
                          {2, makecol(191, 154, 99), makecol(0, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const SRow r = Row(c.row);
        // Inside the 400 by 300 dialog at (200, 150), under the heading, which is under "Start" (y 265 to 295).
        EXPECT_GT(r.x1, 200);
        EXPECT_LT(r.x2, 600);
        EXPECT_GT(r.y1, GameListHeadingY() + TextHeight(Font12));
        EXPECT_GT(GameListHeadingY(), 295);
        EXPECT_LT(r.y2, 450);
        EXPECT_EQ(getpixel(buffer, r.MidX(), r.y2 + 1), Edge()) << "the line under the row";
        const SFoundGame& g = games[c.row];
        EXPECT_TRUE(play::TextShownAt(Font12, r.x1 + 8, r.y1 + TextTop(), GameCaption(g), c.colour, c.ground, true));
        // Captions start 8 pixels in from the left edge. Addresses end 8 pixels in from the right
        // edge, so their x depends on each address's width.
        const int addressX = r.x2 - 8 - TextLength(Font12, g.address);
        EXPECT_TRUE(play::TextShownAt(Font12, addressX, r.y1 + TextTop(), g.address, c.colour, c.ground, true));
    }
    // Neither of the first two rows is chosen, so no face colour appears across them.
    EXPECT_EQ(play::CountColour(Row(0).x1, Row(0).y1, Row(1).x2, Row(1).y2, Face()), 0) << "no button faces";
    // Only three games are listed, so row 3 has no underline in the outline colour.
    EXPECT_EQ(play::CountColour(Row(3).x1, Row(3).y1, Row(3).x2, Row(3).y2 + 1, Edge()), 0) << "a fourth row";
}

struct SEmptyCase {
    const char* what;
    bool searched;
    const char* text;
};

class EmptyListTest : public GameListTest, public ::testing::WithParamInterface<SEmptyCase> {};

TEST_P(EmptyListTest, SaysWhetherItIsStillLooking)
{
    const SEmptyCase& c = GetParam();
    // An empty list with no chosen address and no press returns an empty address. Only `searched`
    // changes the message.
    EXPECT_EQ(DrawGameList({}, "", c.searched), "");
    EXPECT_TRUE(play::TextShownAt(Font12, 400, GameListHeadingY(), "Games on this network", Black(),
                                  play::DialogColour(), true, true));
    // The message is centred on x 400 at the text height of the first row's place.
    EXPECT_TRUE(play::TextShownAt(Font12, 400, Row(0).y1 + TextTop(), c.text, Black(), play::DialogColour(), true,
                                  true));
    // An empty list draws no row line.
    EXPECT_EQ(play::CountColour(Row(0).x1, Row(0).y1, Row(0).x2, Row(0).y2 + 1, Edge()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyListTest,
                         ::testing::Values(SEmptyCase{"before the first round", false, "Looking for games..."},
                                           SEmptyCase{"after it", true, "No games found on this network"}),
                         [](const ::testing::TestParamInfo<SEmptyCase>& info) {
                             return play::CaseName(info.param.what);
                         });

TEST_F(GameListTest, ALongNameStopsShortOfTheAddress)
{
    // 31 wide characters give a caption long enough to run into the address unless it is cut.
    const std::vector<SFoundGame> games{Found(std::string(31, 'W').c_str(), 1, "192.168.100.200")};
    DrawGameList(games, "", true);
    const SRow r = Row(0);
    const int addressX = r.x2 - 8 - TextLength(Font12, games[0].address);
    EXPECT_TRUE(play::TextShownAt(Font12, addressX, r.y1 + TextTop(), games[0].address, Black(),
                                  play::DialogColour(), true));
    // Between the cut caption and the address lies plain ground.
    EXPECT_EQ(play::CountColour(addressX - 9, r.y1 + 1, addressX - 3, r.y2 - 1, play::DialogColour()),
              7 * (r.y2 - r.y1 - 1));
}

TEST_F(GameListTest, AtMostFiveRowsShow)
{
    std::vector<SFoundGame> games;
    // Seven games, but only rows 0 to 4 are drawn. Row 4 has its underline, row 5 nothing.
    for (int i = 0; i < 7; ++i)
        games.push_back(Found("Hal", 1, ("10.0.0." + std::to_string(i + 1)).c_str()));
    DrawGameList(games, "", true);
    EXPECT_EQ(getpixel(buffer, Row(4).MidX(), Row(4).y2 + 1), Edge());
    EXPECT_EQ(play::CountColour(Row(5).x1, Row(5).y1, Row(5).x2, Row(5).y2 + 1, Edge()), 0);
    // 440 keeps the last underline inside the dialog, whose frame reaches y 450.
    EXPECT_LE(Row(4).y2 + 1, 440) << "the last row stays inside the dialog's frame";
}

TEST_F(GameListTest, AClickOnARowGivesItsAddressOnce)
{
    const std::vector<SFoundGame> games{Found("Hal", 3, "192.168.1.20"), Found("Ahab", 1, "192.168.1.31")};

    play::PressAt(Row(1).MidX(), Row(1).MidY());
    // A press in the middle of row 1 returns Ahab's address and marks the press as used (LB_Hold).
    // A second draw with the button still down returns nothing.
    EXPECT_EQ(DrawGameList(games, "", true), "192.168.1.31");
    EXPECT_TRUE(LB_Hold);
    EXPECT_EQ(DrawGameList(games, "", true), "") << "a press held down clicks once";

    play::ReleaseButton();
    // The row's left edge (x1) and the line under it (y2+1) do not count as the row. Only the
    // press inside gives row 0's address.
    play::PressAt(Row(0).x1, Row(0).MidY());   // on the edge
    EXPECT_EQ(DrawGameList(games, "", true), "");
    play::ReleaseButton();
    play::PressAt(Row(0).MidX(), Row(0).y2 + 1);   // on the line between two rows
    EXPECT_EQ(DrawGameList(games, "", true), "");
    play::ReleaseButton();
    play::PressAt(Row(0).MidX(), Row(0).MidY());
    EXPECT_EQ(DrawGameList(games, "", true), "192.168.1.20");
}

TEST_F(GameListTest, AFullGameCannotBeChosen)
{
    const std::vector<SFoundGame> games{Found("Ahab", 5, "10.0.0.7")};
    play::PressAt(Row(0).MidX(), Row(0).MidY());
    // A press on a full game returns nothing and leaves LB_Hold false, so other widgets can still
    // take that press.
    EXPECT_EQ(DrawGameList(games, "", true), "");
    EXPECT_FALSE(LB_Hold) << "the press is left for others";
    // Even typed in by hand, it is not shown as chosen.
    EXPECT_EQ(DrawGameList(games, "10.0.0.7", true), "");
    EXPECT_EQ(play::CountColour(Row(0).x1, Row(0).y1, Row(0).x2, Row(0).y2, Face()), 0);
}

TEST_F(GameListTest, AFullGameWithShipsWaitingCanBeChosenAndSaysWhose)
{
    SFoundGame game = Found("Ahab", 5, "10.0.0.7");
    // A waiting ship lets a full game be chosen. The caption gains ", waiting:" and the waiting
    // names.
    game.waiting = {"Stubb"};
    const std::vector<SFoundGame> games{game};
    play::PressAt(Row(0).MidX(), Row(0).MidY());
    EXPECT_EQ(DrawGameList(games, "", true), "10.0.0.7");
    EXPECT_TRUE(play::TextShownAt(Font12, Row(0).x1 + 8, Row(0).y1 + TextTop(), "Ahab's game - 5 of 5, waiting: Stubb",
                                  Black(), play::DialogColour(), true));
}

// The first search round: nothing counts as searched until the first query has had its two seconds.
TEST(GameSearchRound, TheFirstRoundEndsTwoSecondsAfterTheFirstQuery)
{
    // The search starts with one address. t0 comes from the search's own clock, so the later Poll
    // times can be offsets from it.
    CGameSearch search({"127.0.0.1"}, 1);
    const auto t0 = CGameSearch::Clock::now();
    EXPECT_FALSE(search.FirstRoundDone());
    // The first Poll at t0 starts the round. At 1999 ms it is still open, it ends at exactly 2 s,
    // and it stays ended after that.
    search.Poll(t0);
    EXPECT_FALSE(search.FirstRoundDone());
    search.Poll(t0 + std::chrono::milliseconds(1999));
    EXPECT_FALSE(search.FirstRoundDone());
    search.Poll(t0 + std::chrono::seconds(2));
    EXPECT_TRUE(search.FirstRoundDone());
    search.Poll(t0 + std::chrono::seconds(3));
    EXPECT_TRUE(search.FirstRoundDone()) << "and stays done";
}

} // namespace
