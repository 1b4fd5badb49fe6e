// Who plays which ship: players leave and come back by name, newcomers take the free indexes, names that play
// and a sixth ship are turned away, joins at the same moment never mix, and a client's own ship stays its own.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "net/hosting.h"
#include "platform/endpoint.h"
#include "support/network_game.h"

namespace {

using play::SMachine;

// Everything of a ship that stays with it while its player is away (its action points belong to the turns).
using SKept = std::tuple<int, int, short, short, short, short, short, short, int, int, int>;

// A game driven by a small script of steps separated by ";":
//   join NAME     NAME joins: a name that left takes its ship back as it was, a new one gets the next index
//   leave NAME    NAME quits; the host notices at once
//   vanish NAME   NAME's machine falls silent for good; `gone NAME` waits until the host has noticed
//   taken NAME    NAME is turned away because a player of that name is playing
//   full NAME     NAME is turned away because five ships exist
//   sail NAME     NAME's ship moves and gains gold, a fish and a harpoon
//   end           the player to move ends the turn
//   round         the turn goes once around the table, back to the host
//   ships N       the game holds N ships
// After every step every machine still playing shows the host's game, and no two play one ship.
using SScript = std::pair<const char*, std::string>;   // what the case shows, and its steps

class PlayersTest : public play::NetworkGameTest, public ::testing::WithParamInterface<SScript> {
protected:
    SKept Kept(SMachine& m, int index)
    {
        return Get(m, [index] {
            const CShip& s = *GWorld.GShip[index];
            return SKept(s.x, s.y, s.size, s.catchMax, s.fishSmall, s.fishLarge, s.fishHuge, s.fishOther, s.cargo,
                         s.gold, s.harpoons);
        });
    }
    int HostIndexOf(const std::string& name)
    {
        return Get(*host, [&] {
            for (CShip* s : GWorld.GShip)
                if (s->name == name)
                    return s->id;
            return -1;
        });
    }
    int HostShips() { return Get(*host, [] { return static_cast<int>(GWorld.GShip.size()); }); }
    int HostTurn() { return Get(*host, [] { return static_cast<int>(GWorld.GTurn); }); }
    // The machine that plays ship `index`: the host, or a client still in the game.
    SMachine* PlayerOf(int index)
    {
        if (index == 0)
            return host;
        for (auto& entry : playing)
            if (Get(*entry.second, [] { return GNet.PlayerID; }) == index)
                return entry.second;
        return nullptr;
    }

    void Step(const std::string& word, const std::string& name);
    void JoinStep(const std::string& name);
    void Departed(const std::string& name, int milliseconds);
    void EndTurn();
    void CheckTable();

    std::map<std::string, SMachine*> playing;   // the machine of every client in the game, by name
    std::map<std::string, SKept> leftBehind;    // the host's copy of each departed player's ship
    int sails = 0;
};

void PlayersTest::JoinStep(const std::string& name)
{
    const int before = HostIndexOf(name);
    const int ships = HostShips();
    SMachine& c = Join(name.c_str(), true);
    playing[name] = &c;
    const int id = Get(c, [] { return GNet.PlayerID; });
    EXPECT_EQ(Get(c, [id] { return GWorld.GShip[id]->name; }), name);
    if (before < 0) {
        EXPECT_EQ(id, ships) << name << " takes the next index";
        EXPECT_EQ(HostShips(), ships + 1);
        return;
    }
    EXPECT_EQ(id, before) << name << " takes its old ship";
    EXPECT_EQ(HostShips(), ships) << "no second ship for " << name;
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), name + " is back");
    EXPECT_FALSE(Get(*host, [id] { return PlayerHasLeft(id); })) << "the host no longer passes its turns";
    for (SMachine* m : net.all) {
        if (m->net.Server || (m->net.Client && m->net.joined && !m->paused)) {
            EXPECT_EQ(Kept(*m, id), leftBehind[name]) << name << "'s ship as it was, on " << m->name << "'s machine";
        }
    }
}

// Waits until the host knows that NAME has gone and passes its turns.
void PlayersTest::Departed(const std::string& name, int milliseconds)
{
    const int id = HostIndexOf(name);
    leftBehind[name] = Kept(*host, id);
    playing.erase(name);
    ASSERT_TRUE(net.PumpUntil([&] { return Get(*host, [id] { return PlayerHasLeft(id); }); }, milliseconds))
        << "the host did not notice that " << name << " left";
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), name + " left the game");
}

void PlayersTest::EndTurn()
{
    SMachine* mover = PlayerOf(HostTurn());
    ASSERT_NE(mover, nullptr) << "the turn rests with ship " << HostTurn() << ", which nobody plays";
    EndTurnOn(*mover);
    EXPECT_NE(PlayerOf(HostTurn()), nullptr) << "the turn passed to ship " << HostTurn() << ", which nobody plays";
}

void PlayersTest::Step(const std::string& word, const std::string& name)
{
    if (word == "join") {
        JoinStep(name);
    } else if (word == "leave") {
        net.Disconnect(*playing.at(name));
        Departed(name, 3000);
    } else if (word == "vanish") {
        net.Vanish(*playing.at(name));
    } else if (word == "gone") {
        Departed(name, 10000);
    } else if (word == "taken") {
        Refused(name.c_str(), "Could not join: the name " + name + " is taken");
    } else if (word == "full") {
        Refused(name.c_str(), "Could not join: the game is full");
    } else if (word == "sail") {
        SMachine& m = *playing.at(name);
        ++sails;
        On(m, [this] {
            CShip& s = *GWorld.GShip[GNet.PlayerID];
            s.x = 1 + (3 * GNet.PlayerID + sails) % 13;
            s.y = 1 + (5 * sails + GNet.PlayerID) % 13;
            s.gold += 7 * sails;
            s.fishLarge += 1;
            s.cargo += 1;
            s.harpoons += 1;
            UpdateShip(s);
        });
        ASSERT_TRUE(net.PumpUntil([&] { return AllAgree(); })) << Disagreement();
    } else if (word == "end") {
        EndTurn();
    } else if (word == "round") {
        // Everyone in the game moves once, in index order; the ships of players who left are passed by.
        std::set<int> moved, expected{0};
        for (auto& entry : playing)
            expected.insert(Get(*entry.second, [] { return GNet.PlayerID; }));
        const int start = HostTurn();
        for (int i = 0; i < 2 * MaxShips && (moved.empty() || HostTurn() != start) && !HasFailure(); ++i) {
            moved.insert(HostTurn());
            EndTurn();
        }
        EXPECT_EQ(moved, expected);
    } else if (word == "ships") {
        EXPECT_EQ(HostShips(), std::stoi(name));
    } else {
        FAIL() << "no step " << word;
    }
}

// What holds after every step.
void PlayersTest::CheckTable()
{
    EXPECT_TRUE(net.PumpUntil([&] { return AllAgree(); })) << "every machine shows the host's game\n"
                                                          << Disagreement();
    EXPECT_LE(HostShips(), MaxShips);
    std::set<int> ids;
    for (auto& entry : playing) {
        const int id = Get(*entry.second, [] { return GNet.PlayerID; });
        EXPECT_TRUE(ids.insert(id).second) << "two machines play ship " << id;
        EXPECT_EQ(Get(*host, [id] { return GWorld.GShip[id]->name; }), entry.first);
    }
}

TEST_P(PlayersTest, WhoPlaysWhichShip)
{
    StartHost();
    // A vanished machine is noticed after two seconds here, instead of the game's five to eight.
    On(*host, [] { GNet.Server->SetTimeout(2000); });
    std::istringstream script(GetParam().second);
    std::string step;
    while (std::getline(script, step, ';') && !HasFatalFailure()) {
        std::istringstream words(step);
        std::string word, name;
        words >> word >> name;
        SCOPED_TRACE(step);
        Step(word, name);
        CheckTable();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Players, PlayersTest,
    ::testing::Values(
        std::make_pair("a player who quits comes back to its ship",
                       "join Stubb; join Flask; sail Stubb; end; end; leave Stubb; round; join Stubb; sail Stubb;"
                       "round; ships 3"),
        std::make_pair("a player whose machine vanished comes back to its ship",
                       "join Stubb; join Flask; sail Stubb; sail Flask; vanish Stubb; gone Stubb; round;"
                       "join Stubb; round; ships 3"),
        std::make_pair("a player who quits in its turn comes back and plays its next turn",
                       "join Stubb; join Flask; sail Stubb; end; leave Stubb; join Stubb; end; end; end; round"),
        std::make_pair("a player who vanishes in its turn is a taken name until the host notices",
                       "join Stubb; join Flask; sail Stubb; end; vanish Stubb; taken Stubb; gone Stubb; join Stubb;"
                       "round"),
        std::make_pair("a sixth ship is turned away",
                       "join Stubb; join Flask; join Pip; join Daggoo; leave Pip; leave Flask; full Queequeg;"
                       "ships 5; round; join Pip; round"),
        std::make_pair("a name that plays is turned away",
                       "join Stubb; taken Stubb; taken Ahab; sail Stubb; round; ships 2"),
        std::make_pair("a newcomer after departures gets the next index",
                       "join Stubb; join Flask; sail Flask; leave Stubb; leave Flask; join Pip; ships 4; round;"
                       "join Flask; round"),
        std::make_pair("ten players join and leave one after another",
                       "join P1; sail P1; leave P1; join P2; sail P2; end; leave P2; join P3; leave P3;"
                       "join P4; sail P4; leave P4; full P5; join P1; leave P1; full P6; join P4; round; leave P4;"
                       "full P7; join P2; leave P2; ships 5; round; join P3; sail P3; round; join P1; round")),
    [](const ::testing::TestParamInfo<SScript>& info) {
        return play::CaseName(info.param.first);
    });

using JoinTest = play::NetworkGameTest;

// Two, three or four clients connect within the same millisecond, again and again, also while the host sits in
// a modal screen and handles nothing until all of them have asked: each gets an index of its own, and every
// machine ends with the same roster in the same order.
TEST_F(JoinTest, ClientsJoiningAtTheSameMomentEachGetTheirOwnShip)
{
    const char* names[] = {"Stubb", "Flask", "Pip", "Daggoo"};
    for (int count = 2; count <= 4; ++count) {
        for (bool hostBusy : {false, true}) {
            for (int round = 0; round < 8 && !HasFailure(); ++round) {
                SCOPED_TRACE(std::to_string(count) + " clients, " + (hostBusy ? "host in a modal screen, " : "") +
                             "round " + std::to_string(round));
                net.Clear();
                StartHost();
                host->paused = hostBusy;
                std::vector<SMachine*> clients;
                for (int i = 0; i < count; ++i)
                    clients.push_back(&net.AddClient(names[i]));
                if (hostBusy) {
                    net.PumpFor(300);
                    host->paused = false;
                }
                ASSERT_TRUE(net.PumpUntil([&] {
                    for (SMachine* c : clients)
                        if (!c->net.joined)
                            return false;
                    return View(*host).ships.size() == clients.size() + 1 && AllAgree();
                })) << "the joins did not settle";
                std::set<int> ids, expected;
                for (SMachine* c : clients) {
                    const int id = Get(*c, [] { return GNet.PlayerID; });
                    ids.insert(id);
                    expected.insert(static_cast<int>(expected.size()) + 1);
                    EXPECT_EQ(Get(*c, [id] { return GWorld.GShip[id]->name; }), c->name);
                }
                EXPECT_EQ(ids, expected);
            }
        }
    }
}

// A client fishes while another joins: its report is open, so its catch is on its own ship only and it handles
// no message. When the report closes it sends the catch; the join reply, with the host's older copy of its ship,
// is handled after that and must not take the catch back.
TEST_F(JoinTest, AClientKeepsItsCatchWhenSomebodyJoinsDuringItsReport)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    EndTurnOn(*host);
    On(stubb, [] {
        GWorld.GShip[1]->fishLarge = 3;
        GWorld.GShip[1]->fishOther = 2;
        GWorld.GShip[1]->cargo = 5;
    });
    stubb.paused = true;
    SMachine& flask = net.AddClient("Flask");
    ASSERT_TRUE(net.PumpUntil(
        [&] { return flask.net.joined && View(flask) == View(*host) && View(*host).ships.size() == 3; }));
    On(stubb, [] {
        GWorld.GShip[1]->ap = 0;
        UpdateShip(*GWorld.GShip[1]);
    });
    stubb.paused = false;
    auto caught = [&](SMachine& m) {
        return Get(m, [] {
            const CShip& s = *GWorld.GShip[1];
            return std::make_tuple(s.fishLarge, s.fishOther, s.cargo, s.ap);
        });
    };
    const auto want = std::make_tuple(short(3), short(2), 5, short(0));
    ASSERT_TRUE(net.PumpUntil([&] { return caught(*host) == want && caught(flask) == want && AllAgree(); }));
    net.PumpFor(100);
    for (SMachine* m : {host, &stubb, &flask})
        EXPECT_EQ(caught(*m), want) << "on " << m->name << "'s machine";

    // Stubb's next change carries the catch again, so it stays everywhere.
    Marker(stubb, 90);
    for (SMachine* m : {host, &stubb, &flask})
        EXPECT_EQ(caught(*m), want) << "on " << m->name << "'s machine, after Stubb's next change";
}

// A host and a client of different versions never play together; either way the client is told at once, and the
// game of those who share the host's version goes on.
TEST_F(JoinTest, AClientAndAHostOfAnotherVersionAreToldAtOnce)
{
    const std::string text = "Could not join: the host runs another version of Tidewater";
    for (unsigned hostVersion : {ProtocolVersion, ProtocolVersion + 1}) {
        SCOPED_TRACE("the host's version " + std::to_string(hostVersion));
        net.Clear();
        host = &net.AddHost("Ahab", hostVersion);
        host->net.refereeing = false;  // Stubb's marker is a change by hand
        ASSERT_NE(host->net.Server, nullptr);
        SMachine& stubb = net.AddClient("Stubb", false, hostVersion);
        const unsigned otherVersion = hostVersion == ProtocolVersion ? hostVersion + 1 : ProtocolVersion;
        SMachine& other = net.AddClient("Flask", false, otherVersion);
        EXPECT_TRUE(net.PumpUntil([&] { return Get(other, [] { return GNet.NetStatus; }) == text && stubb.net.joined; }))
            << Get(other, [] { return GNet.NetStatus; });
        EXPECT_FALSE(other.net.joined);
        EXPECT_EQ(View(*host).ships.size(), 2u);
        Marker(stubb, 40);
        EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), "Stubb joined")
            << "the host shows Stubb's arrival and nothing of Flask's refusal";
    }
}

} // namespace
