// What a machine hears of the others: the actions told by their ship states, the whale's capture, and the
// roster's changes, recorded while messages are applied and never for this machine's own ship.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/ship.h"
#include "net/handlers.h"
#include "net/hosting.h"
#include "net/messages.h"
#include "net/session.h"
#include "platform/endpoint.h"
#include "support/handler_world.h"
#include "support/play_world.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Heard = std::vector<EHeard>;

class HeardTest : public play::HandlerTest {
protected:
    // A host with Stubb joined on connection 0; Stubb holds the turn. Its ship is changed by hand to hear what each
    // change sounds like, so the host does not hold it to the rules (those have tests of their own).
    void HostWithStubb()
    {
        GNet.isServer = true;
        GNet.refereeing = false;
        GNet.Server = CEndpoint::StartServer(0, MaxClients);
        ASSERT_NE(GNet.Server, nullptr);
        play::AddShip(3, 3, "Ahab");
        Receive(0, Encode(SPlayerJoin{5, 5, "Stubb"}));
        ASSERT_EQ(GWorld.GShip.size(), 2u);
        EXPECT_EQ(Take(), Heard{HeardJoined});
        TurnSummary();
        ASSERT_EQ(GWorld.GTurn, 1);
        GNet.heard.clear();
    }

    static Heard Take()
    {
        Heard heard = GNet.heard;
        GNet.heard.clear();
        return heard;
    }

};

TEST_F(HeardTest, AnotherPlayersShipStateIsHeardByWhatItChanged)
{
    HostWithStubb();
    struct SCase {
        const char* what;
        void (*change)(SShipState&);
        Heard heard;
    };
    const SCase cases[] = {
        {"nothing changed (a click on an empty fish kind)", [](SShipState&) {}, {}},
        {"a move", [](SShipState& m) { m.x += 1; m.ap -= 1; }, {HeardMove}},
        {"a catch", [](SShipState& m) { m.fishSmall += 3; m.cargo += 3; m.ap = 0; }, {HeardCatch}},
        {"a sale", [](SShipState& m) { m.fishSmall = 0; m.cargo = 0; m.gold += 30; }, {HeardSale}},
        {"a purchase", [](SShipState& m) { m.gold -= 20; m.harpoons += 1; }, {HeardPurchase}},
        {"a harpoon that missed", [](SShipState& m) { m.harpoons -= 1; m.ap = 0; }, {HeardHarpoon, HeardWhaleEscaped}},
        {"a move and a catch in one", [](SShipState& m) { m.y += 1; m.fishOther += 1; }, {HeardMove, HeardCatch}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CShip& stubb = *GWorld.GShip[1];
        stubb.gold = 100;
        stubb.harpoons = 2;
        stubb.ap = 3;
        SShipState m = StateOf(stubb);
        c.change(m);
        Receive(0, Encode(m));
        ASSERT_EQ(GWorld.GShip[1]->x, m.x) << "the state was taken";
        EXPECT_EQ(Take(), c.heard);
    }
}

TEST_F(HeardTest, TheCaptureIsHeardOnceAndItsHarpoonWithoutAnEscape)
{
    HostWithStubb();
    GWorld.GShip[1]->harpoons = 2;
    Receive(0, Encode(SGameWon{}));
    EXPECT_TRUE(GNet.won);
    EXPECT_EQ(Take(), Heard{HeardWhaleCaught});
    SShipState m = StateOf(*GWorld.GShip[1]);
    m.harpoons -= 1;
    Receive(0, Encode(m));
    EXPECT_EQ(Take(), Heard{HeardHarpoon});
}

TEST_F(HeardTest, OnlyTheShipWhoseTurnItIsIsHeard)
{
    HostWithStubb();
    TurnSummary();  // back to the host's own turn
    ASSERT_EQ(GWorld.GTurn, 0);
    SShipState m = StateOf(*GWorld.GShip[1]);
    m.gold += 50;
    Receive(0, Encode(m));
    EXPECT_EQ(Take(), Heard{});
}

TEST_F(HeardTest, TheHostHearsPlayersLeaveAndComeBack)
{
    HostWithStubb();
    Receive(0, Bytes{ID_DISCONNECTION_NOTIFICATION});
    EXPECT_EQ(Take(), Heard{HeardLeft});
    Receive(1, Encode(SPlayerJoin{5, 5, "Stubb"}));
    EXPECT_EQ(Take(), Heard{HeardBack});
    Receive(2, Encode(SPlayerJoin{6, 6, "Flask"}));
    EXPECT_EQ(Take(), Heard{HeardJoined});
}

TEST_F(HeardTest, AClientHearsNothingOfItsJoinReplyButHearsALaterNewcomer)
{
    BeClient();
    Receive(0, Encode(SSetPlayerId{1}));
    Receive(0, Encode(SPlayerInfo{"Ahab", 0, 3, 3}));
    Receive(0, Encode(SPlayerInfo{"Ishmael", 1, 6, 5}));
    Receive(0, Encode(STurnState{6, 6, 5, 0, 4}));
    // The host's ship has played already: its state differs from the new copy in every count.
    SShipState ahab;
    ahab.index = 0;
    ahab.x = 4;
    ahab.y = 3;
    ahab.size = ahab.catchMax = ahab.cargoMax = 1;
    ahab.gold = 900;
    ahab.fishLarge = 5;
    Receive(0, Encode(ahab));
    Receive(0, Encode(StateOf(*GWorld.GShip[1])));
    ASSERT_EQ(GWorld.GShip[0]->gold, 900);
    EXPECT_EQ(Take(), Heard{});

    // The next player's join repeats the roster and adds one ship.
    Receive(0, Encode(SPlayerInfo{"Ahab", 0, 4, 3}));
    Receive(0, Encode(SPlayerInfo{"Ishmael", 1, 6, 5}));
    Receive(0, Encode(SPlayerInfo{"Flask", 2, 8, 8}));
    EXPECT_EQ(Take(), Heard{HeardJoined});

    // Once joined, the host's moves are heard.
    ahab.x = 5;
    Receive(0, Encode(ahab));
    EXPECT_EQ(Take(), Heard{HeardMove});
}

} // namespace
