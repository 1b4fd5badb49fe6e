// When the bell rings: the turn comes to this machine's player from another player, in a running game, once.
#include <gtest/gtest.h>

#include "net/session.h"
#include "support/play_world.h"
#include "view/sounds.h"

namespace {

class BellTest : public play::PlayTest {
protected:
    // Each test starts as the server, playing player 1 in a running game at turn 0. The call at
    // the end makes RingWhenTurnComes remember player 0 as the turn holder, so the first change of
    // turn in a test is measured from 0.
    void SetUp() override
    {
        play::PlayTest::SetUp();
        play::AddShip(3, 3, "Stubb");
        play::AddShip(5, 5, "Flask");
        GNet.Game = true;
        GNet.isServer = true;
        GNet.PlayerID = 1;
        GWorld.GTurn = 0;
        RingWhenTurnComes();  // the start of the game
    }
    void TearDown() override
    {
        GNet.Game = false;
        GNet.joined = false;
        RingWhenTurnComes();  // forget the game's last turn holder
        play::PlayTest::TearDown();
    }
};

TEST_F(BellTest, RingsOnceWhenTheTurnComesHereFromAnotherPlayer)
{
    struct SStep {
        int turn;
        bool rings;
    };
    // Traced from holder 0: turn 1 rings because it arrives here from player 0. A second 1 is a
    // repeat and stays silent. Turns 2 and 0 belong to others. The final 1 rings again because the
    // turn came back from player 0.
    const SStep steps[] = {{0, false}, {1, true}, {1, false}, {2, false}, {0, false}, {1, true}};
    for (const SStep& s : steps) {
        GWorld.GTurn = s.turn;
        EXPECT_EQ(RingWhenTurnComes(), s.rings) << "turn " << s.turn;
    }
}

TEST_F(BellTest, NoBellAtTheStartOfAGameThatBeginsWithThisPlayersTurn)
{
    GNet.Game = false;
    RingWhenTurnComes();
    GNet.Game = true;
    GWorld.GTurn = 1;
    EXPECT_FALSE(RingWhenTurnComes());
    EXPECT_EQ(TurnHolder(), 1);
}

TEST_F(BellTest, AJoinerHearsNoBellBeforeItHasItsIndex)
{
    GNet.isServer = false;
    GNet.joined = false;
    GWorld.GTurn = 1;
    EXPECT_FALSE(RingWhenTurnComes());
    EXPECT_EQ(TurnHolder(), -1);
    GNet.joined = true;
    GWorld.GTurn = 0;
    EXPECT_FALSE(RingWhenTurnComes());
    GWorld.GTurn = 1;
    EXPECT_TRUE(RingWhenTurnComes());
}

TEST_F(BellTest, WhatTheNetworkRecordedIsHeardOnceAndForgotten)
{
    GNet.heard = {HeardMove, HeardSale};
    // HearWhatHappened consumes every recorded event, leaving the list empty.
    HearWhatHappened();
    EXPECT_TRUE(GNet.heard.empty());
}

} // namespace
