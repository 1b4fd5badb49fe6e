#include "session.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/main_loop.h"
#include "app/startup.h"
#include "game/map.h"
#include "game/referee.h"
#include "game/ship.h"
#include "game/whale.h"
#include "game/world.h"
#include "net/handlers.h"
#include "net/hosting.h"
#include "net/messages.h"
#include "net/session.h"
#include "packet_stream.h"
#include "platform/endpoint.h"
#include "platform/gfx.h"
#include "quiet_endpoint.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

constexpr size_t MaxShips = MaxClients + 1;

// What the host's endpoint would hand out: connection numbers are never used twice, at most MaxClients
// clients are connected at a time, and a connection says nothing more once it is gone.
struct SConnections {
    std::set<int> live, gone;

    // Whether a packet from `connection` can arrive; a new connection is taken in when there is room.
    bool Admit(int connection, bool& isNew)
    {
        isNew = false;
        if (gone.count(connection))
            return false;
        if (!live.count(connection)) {
            if (live.size() >= static_cast<size_t>(MaxClients))
                return false;
            live.insert(connection);
            isNew = true;
        }
        return true;
    }
    void Close(int connection)
    {
        live.erase(connection);
        gone.insert(connection);
    }
};

[[noreturn]] void Broken(size_t record, const char* rule)
{
    std::fprintf(stderr, "after packet %zu: %s\n", record, rule);
    std::fprintf(stderr, "  ships %zu, GTurn %d, GTurnNR %d, whale (%d, %d) speed %d\n", GWorld.GShip.size(), GWorld.GTurn,
                 GWorld.GTurnNR, GWorld.Whale ? GWorld.Whale->x : -1, GWorld.Whale ? GWorld.Whale->y : -1, GWorld.Whale ? GWorld.Whale->speed : -1);
    for (const CShip* s : GWorld.GShip)
        if (s)
            std::fprintf(stderr, "  ship %d \"%s\" at (%d, %d) size %d ap %d/%d fish %d %d %d %d cargo %d/%d gold %d "
                         "harpoons %d hull %d/%d catch %d\n", s->id, s->name.c_str(), s->x, s->y, s->size, s->ap,
                         s->apMax, s->fishSmall, s->fishLarge, s->fishHuge, s->fishOther, s->cargo, s->cargoMax,
                         s->gold, s->harpoons, s->hull, s->hullMax, s->catchMax);
    std::abort();
}

#define RULE(condition) \
    do { \
        if (!(condition)) \
            Broken(record, #condition); \
    } while (0)

bool IsWater(int x, int y)
{
    const STile* tile = GWorld.Map->At(x, y);
    return tile && (tile->type == ShallowWater || tile->type == DeepWater);
}

bool ShipMayLie(int x, int y)
{
    const STile* tile = GWorld.Map->At(x, y);
    return IsWater(x, y) || (tile && tile->type == Port);
}

bool DecodesAsItsKind(const std::vector<unsigned char>& b)
{
    if (b.empty())
        return false;
    SPlayerJoin join;
    STurnState turn;
    SPlayerInfo info;
    SSetPlayerId id;
    SGameWon won;
    SShipState ship;
    switch (b[0]) {
    case ID_PLAYER_JOIN: return Decode(b.data(), b.size(), join);
    case ID_TURN_STATE: return Decode(b.data(), b.size(), turn);
    case ID_PLAYER_INFO: return Decode(b.data(), b.size(), info);
    case ID_SET_PLAYER_ID: return Decode(b.data(), b.size(), id);
    case ID_GAME_WON: return Decode(b.data(), b.size(), won);
    case ID_SHIP_STATE: return Decode(b.data(), b.size(), ship);
    default: return false;
    }
}

void CheckGame(size_t record, bool turnMustNameShip)
{
    RULE(GWorld.GShip.size() <= MaxShips);
    for (size_t i = 0; i < GWorld.GShip.size(); ++i) {
        const CShip* s = GWorld.GShip[i];
        RULE(s != nullptr);
        RULE(s->id == static_cast<int>(i));
        RULE(ShipMayLie(s->x, s->y));
        RULE(s->size >= 1 && s->catchMax >= 1);
        RULE(s->hull >= 0 && s->hullMax >= 0 && s->ap >= 0 && s->apMax >= 0);
        RULE(s->fishSmall >= 0 && s->fishLarge >= 0 && s->fishHuge >= 0 && s->fishOther >= 0);
        RULE(s->cargo >= 0 && s->cargoMax >= 0 && s->gold >= 0 && s->harpoons >= 0);
    }
    if (turnMustNameShip)
        RULE(GWorld.GTurn >= 0 && GWorld.GTurn < static_cast<int>(GWorld.GShip.size()));
    RULE(GWorld.GTurnNR >= 1);
    RULE(GWorld.Whale != nullptr && IsWater(GWorld.Whale->x, GWorld.Whale->y));
    RULE(GWorld.Whale->speed >= 0 && GWorld.Whale->speed <= 100);
    for (const SSentMessage& sent : SentMessages())
        RULE(DecodesAsItsKind(sent.data));
}

// What the host may take from one packet of a client, judged on the world as it was before the packet: the rules
// the host holds its clients to, written out once more so that the handlers are checked against them.
struct SRuling {
    bool shipState = false, turnState = false, gameWon = false;
    bool legal = false;               // the ship state, turn state or capture keeps to the rules
    int index = -1;                   // the ship a ship state names
    CShip after{0, ""};               // that ship as the state would leave it
    std::vector<CShip> before;        // every ship before the packet
    int turnNR = 0;
};

SRuling Judge(const SPacket& p)
{
    SRuling r;
    for (const CShip* s : GWorld.GShip)
        r.before.push_back(*s);
    r.turnNR = GWorld.GTurnNR;
    const auto it = GNet.connectionPlayer.find(p.connection);
    const int sender = it == GNet.connectionPlayer.end() ? -1 : it->second;
    const bool holdsTurn = sender >= 0 && sender == GWorld.GTurn;
    SShipState ship;
    STurnState turn;
    SGameWon won;
    if (Decode(p.data.data(), p.data.size(), ship)) {
        r.shipState = true;
        r.index = ship.index;
        if (holdsTurn && ship.index == sender) {
            r.after = *GWorld.GShip[sender];
            ApplyShipState(ship, r.after);
            r.legal = LegalShipStep(GWorld, *GWorld.GShip[sender], r.after);
        }
    } else if (Decode(p.data.data(), p.data.size(), turn)) {
        r.turnState = true;
        r.legal = holdsTurn && LegalTurnPass(GWorld, turn.turn, turn.turnNR, turn.whaleX, turn.whaleY, turn.whaleSpeed);
    } else if (Decode(p.data.data(), p.data.size(), won)) {
        r.gameWon = true;
        r.legal = holdsTurn && LegalCapture(GWorld, *GWorld.GShip[sender]);
    }
    return r;
}

bool SameShip(const CShip& a, const CShip& b)
{
    return a.x == b.x && a.y == b.y && a.size == b.size && a.hull == b.hull && a.hullMax == b.hullMax &&
           a.ap == b.ap && a.apMax == b.apMax && a.catchMax == b.catchMax && a.fishSmall == b.fishSmall &&
           a.fishLarge == b.fishLarge && a.fishHuge == b.fishHuge && a.fishOther == b.fishOther &&
           a.cargo == b.cargo && a.cargoMax == b.cargoMax && a.gold == b.gold && a.harpoons == b.harpoons;
}

// After the host handled a packet: a ship changed only by a legal step of its own player in its turn, the turn
// passed only as the rules pass it, and the game won only by a capture within reach.
void CheckRuling(size_t record, const SRuling& r)
{
    if (r.shipState) {
        for (size_t i = 0; i < r.before.size(); ++i) {
            if (SameShip(*GWorld.GShip[i], r.before[i]))
                continue;
            RULE(static_cast<int>(i) == r.index && r.legal);
            RULE(SameShip(*GWorld.GShip[i], r.after));
        }
    }
    if (r.turnState && GWorld.GTurnNR != r.turnNR)
        RULE(r.legal);
    if (r.gameWon && GNet.won)
        RULE(r.legal);
}

CEndpoint* RoleEndpoint(ERole role)
{
    // Made once: the quiet endpoint holds nothing that one input could leave behind for the next.
    static CEndpoint* const host = CEndpoint::StartServer(HostPort, MaxClients);
    static CEndpoint* const client = CEndpoint::Connect("127.0.0.1", HostPort, ClientPortFirst);
    return role == ERole::Host ? host : client;
}

// The known world, built once: the map, the ports and the offers never change while packets are handled, so
// each input only needs the ships, the whale, the turn and the network state put back.
void BuildWorldOnce()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    // The graphics library without a window, as in the tests: ship images and the end dialogs need it.
    GfxStartHeadless(32);
    ResetWorldForTests();
    // Before the lists themselves are destroyed, so that the leak check at exit sees nothing left over.
    std::atexit(ReleaseWorld);
}

void ReleaseShips()
{
    for (CShip* s : GWorld.GShip)
        delete s;
    GWorld.GShip.clear();
}

// This machine's own ship in the role's starting position: the host before anybody joined, a client that has
// just started to connect.
void StartGame(ERole role)
{
    BuildWorldOnce();
    static const CWhale startWhale = *GWorld.Whale;
    ReleaseShips();
    *GWorld.Whale = startWhale;
    GWorld.GTurn = 0;
    GWorld.GTurnNR = 1;
    GNet.PlayerID = 0;
    GNet.NetStatus.clear();
    // The whale's wandering and anything else random come out the same for the same input.
    srand(12345);
    ResetNetworkState();
    ClearSentMessages();
    GNet.isServer = role == ERole::Host;
    GNet.Server = GNet.isServer ? RoleEndpoint(role) : nullptr;
    GNet.Client = GNet.isServer ? nullptr : RoleEndpoint(role);
    GWorld.GShip.push_back(new CShip(0, GNet.isServer ? "Ahab" : "Ishmael"));
    GNet.Game = true;
    // The victory screen and the lost-host notice close in their first frame.
    CloseRequested = true;
}

} // namespace

void RunSession(ERole role, const uint8_t* data, size_t size)
{
    StartGame(role);
    SConnections connections;
    bool rebuilding = false;  // client: a join reply has emptied the roster and its turn state has not come yet
    const std::vector<SRecord> records = ParseRecords(data, size);
    for (size_t record = 0; record < records.size() && GNet.Game; ++record) {
        const SRecord& r = records[record];
        ClearSentMessages();
        if (r.localEndTurn) {
            if (!rebuilding && GWorld.ActiveShip() && GWorld.GTurn == GNet.PlayerID)
                TurnSummary();
        } else {
            if (r.data.empty())
                continue;
            SPacket p;
            p.connection = role == ERole::Host ? r.connection : 0;
            p.data = r.data;
            // The endpoint's own notices are one byte; only game messages come from the wire.
            if (p.data[0] < ID_FIRST_GAME_MESSAGE)
                p.data.resize(1);
            if (role == ERole::Host) {
                bool isNew = false;
                if (!connections.Admit(p.connection, isNew))
                    continue;
                if (isNew)
                    HandlePacket(SPacket{p.connection, {ID_NEW_INCOMING_CONNECTION}});
            } else if (connections.gone.count(0)) {
                continue;
            }
            const SRuling ruling = role == ERole::Host ? Judge(p) : SRuling{};
            HandlePacket(p);
            if (role == ERole::Host)
                CheckRuling(record, ruling);
            // What the message made the game show comes after it, as in the main loop's tick.
            ShowWhatHappened();
            if (p.data[0] == ID_DISCONNECTION_NOTIFICATION || p.data[0] == ID_CONNECTION_LOST)
                connections.Close(p.connection);
            for (int refused : TakeRefusedConnections())
                connections.Close(refused);
            if (role == ERole::Client && p.data[0] == ID_SET_PLAYER_ID && GWorld.GShip.empty())
                rebuilding = true;
            if (p.data[0] == ID_TURN_STATE && GWorld.ActiveShip())
                rebuilding = false;
        }
        CheckGame(record, role == ERole::Host || !rebuilding);
    }
    // No ship of one input outlives it, so the leak checks see only what the game itself lost.
    ReleaseShips();
}
