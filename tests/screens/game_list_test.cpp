// The list of games in the new-game menu: what each row says, the empty list, and a click taking an address.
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

SFoundGame Found(const char* name, int ships, const char* address)
{
    SFoundGame g;
    g.name = name;
    g.ships = ships;
    g.maxShips = 5;
    g.address = address;
    return g;
}

struct SRow {
    int x1, y1, x2, y2;
    int MidX() const { return (x1 + x2) / 2; }
    int MidY() const { return (y1 + y2) / 2; }
};

SRow Row(int i)
{
    SRow r;
    GameListRow(i, r.x1, r.y1, r.x2, r.y2);
    return r;
}

class GameListTest : public PlayTest {
protected:
    int Face() const { return makecol(191, 154, 99); }
    int Edge() const { return makecol(151, 115, 60); }
};

TEST_F(GameListTest, EachRowNamesTheGameAndItsAddressInsideTheDialog)
{
    const std::vector<SFoundGame> games{Found("Hal", 3, "192.168.1.20"), Found("Ahab", 5, "10.0.0.7")};
    EXPECT_EQ(DrawGameList(games), "");

    const int textTop = (GameListRowHeight - 12) / 2;
    for (int i = 0; i < 2; ++i) {
        const SRow r = Row(i);
        // Inside the 400 by 300 dialog at (200, 150), under the "Start" button (y 265 to 295).
        EXPECT_GT(r.x1, 200);
        EXPECT_LT(r.x2, 600);
        EXPECT_GT(r.y1, 295);
        EXPECT_LT(r.y2, 450);
        EXPECT_EQ(getpixel(buffer, r.x1, r.MidY()), Edge());
        EXPECT_TRUE(play::TextShownAt(Font12, r.x1 + 8, r.y1 + textTop, GameCaption(games[i]), makecol(0, 0, 0),
                                      Face(), true));
        const int addressX = r.x2 - 8 - TextLength(Font12, games[i].address);
        EXPECT_TRUE(play::TextShownAt(Font12, addressX, r.y1 + textTop, games[i].address, makecol(0, 0, 0), Face(),
                                      true));
    }
    EXPECT_TRUE(play::TextShownAt(Font12, Row(1).x1 + 8, Row(1).y1 + textTop, "Ahab's game - 5 of 5, full",
                                  makecol(0, 0, 0), Face(), true));
    EXPECT_EQ(play::CountColour(Row(2).x1, Row(2).y1, Row(2).x2, Row(2).y2, Face()), 0) << "a third row";
}

TEST_F(GameListTest, WithoutGamesItSaysSo)
{
    clear_to_color(buffer, play::DialogColour());
    EXPECT_EQ(DrawGameList({}), "");
    EXPECT_TRUE(play::TextShownAt(Font12, 400, 310, "No games found on this network", makecol(0, 0, 0),
                                  play::DialogColour(), true, true));
    EXPECT_EQ(play::CountColour(Row(0).x1, Row(0).y1, Row(0).x2, Row(0).y2, Face()), 0);
}

TEST_F(GameListTest, ALongNameStopsShortOfTheAddress)
{
    const std::vector<SFoundGame> games{Found(std::string(31, 'W').c_str(), 1, "192.168.100.200")};
    DrawGameList(games);
    const SRow r = Row(0);
    const int addressX = r.x2 - 8 - TextLength(Font12, games[0].address);
    EXPECT_TRUE(play::TextShownAt(Font12, addressX, r.y1 + (GameListRowHeight - 12) / 2, games[0].address,
                                  makecol(0, 0, 0), Face(), true));
    // Between the cut caption and the address lies plain row face.
    EXPECT_EQ(play::CountColour(addressX - 9, r.y1 + 1, addressX - 3, r.y2 - 1, Face()), 7 * (r.y2 - r.y1 - 1));
}

TEST_F(GameListTest, AtMostFiveRowsShow)
{
    std::vector<SFoundGame> games;
    for (int i = 0; i < 7; ++i)
        games.push_back(Found("Hal", 1, ("10.0.0." + std::to_string(i + 1)).c_str()));
    DrawGameList(games);
    EXPECT_EQ(getpixel(buffer, Row(4).x1, Row(4).MidY()), Edge());
    EXPECT_EQ(play::CountColour(Row(5).x1, Row(5).y1, Row(5).x2, Row(5).y2, Face()), 0);
    EXPECT_LE(Row(4).y2, 440) << "the last row stays inside the dialog's frame";
}

TEST_F(GameListTest, AClickOnARowGivesItsAddressOnce)
{
    const std::vector<SFoundGame> games{Found("Hal", 3, "192.168.1.20"), Found("Ahab", 1, "192.168.1.31")};

    play::PressAt(Row(1).MidX(), Row(1).MidY());
    EXPECT_EQ(DrawGameList(games), "192.168.1.31");
    EXPECT_TRUE(LB_Hold);
    EXPECT_EQ(DrawGameList(games), "") << "a press held down clicks once";

    play::ReleaseButton();
    play::PressAt(Row(0).x1, Row(0).MidY());   // on the outline
    EXPECT_EQ(DrawGameList(games), "");
    play::ReleaseButton();
    play::PressAt(Row(0).MidX(), Row(0).y2 + 2);   // between two rows
    EXPECT_EQ(DrawGameList(games), "");
    play::ReleaseButton();
    play::PressAt(Row(0).MidX(), Row(0).MidY());
    EXPECT_EQ(DrawGameList(games), "192.168.1.20");
}

} // namespace
