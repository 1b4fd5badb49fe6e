#include "net/protocol.h"

#include <limits>

#include "game/map.h"
#include "net/discovery.h"
#include "net/hosting.h"
#include "net/messages.h"
#include "net/turns.h"
#include "screens/victory.h"
#include "game/game_state.h"
#include "game/ship.h"
#include "game/whale.h"

SNetState GNet;

namespace {

// The endpoint of this machine, whichever role it has.
CEndpoint* Endpoint()
{
    return Server ? Server : Client;
}

// The player of the connection a packet came from, or -1 before that connection has joined.
int SenderPlayer(const SPacket& p)
{
    auto it = GNet.connectionPlayer.find(p.connection);
    return it == GNet.connectionPlayer.end() ? -1 : it->second;
}

bool ShipIndexValid(int index)
{
    return index >= 0 && index < static_cast<int>(GShip.size());
}

bool OnMap(int x, int y)
{
    return x >= 0 && x < 15 && y >= 0 && y < 15;
}

// Ships sail on water and lie in ports; land is never a ship's place.
bool ShipMayLie(int x, int y)
{
    const STile* tile = Map->At(x, y);
    return tile && (tile->type == ShallowWater || tile->type == DeepWater || tile->type == Port);
}

// A ship's size and catch are at least 1 and nothing it counts is ever below zero.
bool CountsValid(const SShipState& m)
{
    return m.size >= 1 && m.catchMax >= 1 && m.hull >= 0 && m.hullMax >= 0 && m.ap >= 0 && m.apMax >= 0 &&
           m.fishSmall >= 0 && m.fishLarge >= 0 && m.fishHuge >= 0 && m.fishOther >= 0 && m.cargo >= 0 &&
           m.cargoMax >= 0 && m.gold >= 0 && m.harpoons >= 0;
}

// On the host, hand a client's message on to every other client, unchanged.
void Relay(const SPacket& p)
{
    if (Server)
        SendMessage(*Server, p.data, p.connection, true);
}

SShipState StateOf(const CShip& s)
{
    SShipState m;
    m.index = s.id;
    m.x = s.x;
    m.y = s.y;
    m.size = s.size;
    m.hull = s.hull;
    m.hullMax = s.hullMax;
    m.ap = s.ap;
    m.apMax = s.apMax;
    m.catchMax = s.catchMax;
    m.fishSmall = s.fishSmall;
    m.fishLarge = s.fishLarge;
    m.fishHuge = s.fishHuge;
    m.fishOther = s.fishOther;
    m.cargo = s.cargo;
    m.cargoMax = s.cargoMax;
    m.gold = s.gold;
    m.harpoons = s.harpoons;
    return m;
}

void ApplyShipState(const SShipState& m)
{
    CShip& s = *GShip[m.index];
    s.x = m.x;
    s.y = m.y;
    s.size = m.size;
    s.hull = m.hull;
    s.hullMax = m.hullMax;
    s.ap = m.ap;
    s.apMax = m.apMax;
    s.catchMax = m.catchMax;
    s.fishSmall = m.fishSmall;
    s.fishLarge = m.fishLarge;
    s.fishHuge = m.fishHuge;
    s.fishOther = m.fishOther;
    s.cargo = m.cargo;
    s.cargoMax = m.cargoMax;
    s.gold = m.gold;
    s.harpoons = m.harpoons;
}

void SendJoin()
{
    if (GShip.empty())
        return;
    const CShip& own = *GShip.back();
    SPlayerJoin m;
    m.x = own.x;
    m.y = own.y;
    m.name = own.name;
    SendToOthers(Encode(m));
}

// The index of the ship that belongs to this name, or -1.
int ShipOfName(const std::string& name)
{
    for (const CShip* s : GShip)
        if (s->name == name)
            return s->id;
    return -1;
}

// The ship a joiner plays, or -1 after turning it away: the ship its name left behind, or a new one.
int AdmitPlayer(const SPacket& p, const SPlayerJoin& m)
{
    const int own = ShipOfName(m.name);
    if (own >= 0 && !PlayerHasLeft(own)) {
        Server->Refuse(p.connection, ID_NAME_TAKEN);
        return -1;
    }
    if (own >= 0) {
        // The ship is taken back as it was left; where the joiner's own ship lay does not matter.
        GNet.departed.erase(own);
        NetStatus = m.name + " is back";
        return own;
    }
    const int n = static_cast<int>(GShip.size());
    if (n >= MaxShips) {
        Server->Refuse(p.connection, ID_NO_FREE_INCOMING_CONNECTIONS);
        return -1;
    }
    AddPlayer(n, m.name);
    GShip[n]->x = m.x;
    GShip[n]->y = m.y;
    return n;
}

// The host admits a joiner, tells it its index, and answers every client with the roster, the turn and every
// ship's state. The whole reply is handled before the next packet, so joins never mix.
void HandleJoin(const SPacket& p)
{
    SPlayerJoin m;
    if (!Server || SenderPlayer(p) >= 0 || !Decode(p.data.data(), p.data.size(), m) || !ShipMayLie(m.x, m.y))
        return;
    const int n = AdmitPlayer(p, m);
    if (n < 0)
        return;
    GNet.connectionPlayer[p.connection] = n;

    // The index goes to the joiner alone: a client still waiting for its own must never take another's.
    SSetPlayerId id;
    id.index = n;
    SendMessage(*Server, Encode(id), p.connection, false);
    for (const CShip* s : GShip) {
        SPlayerInfo info;
        info.name = s->name;
        info.index = s->id;
        info.x = s->x;
        info.y = s->y;
        SendToOthers(Encode(info));
    }
    SendTurnState();
    // Without every ship's state the clients would show new ships' values for everybody until each moved.
    for (const CShip* s : GShip)
        SendToOthers(Encode(StateOf(*s)));
}

// A client takes nothing from the host but its index until it has that index: what comes before belongs to
// somebody else's join.
bool WaitingForIndex()
{
    return Client && !GNet.joined;
}

// On a client: whether a message from the host is about this machine's own ship, which it no longer takes.
bool OwnShipSettled(int index)
{
    return GNet.ownShipTaken && index == PlayerID;
}

// A client's index comes once, to it alone; the roster it played alone is rebuilt from the player infos that
// follow.
void HandleSetPlayerId(const SPacket& p)
{
    SSetPlayerId m;
    if (!Client || GNet.joined || !Decode(p.data.data(), p.data.size(), m) || m.index < 1 ||
        m.index >= MaxShips)
        return;
    PlayerID = m.index;
    GNet.joined = true;
    NetStatus.clear();
    for (CShip*& s : GShip) {
        delete s;
        s = nullptr;
    }
    GShip.clear();
}

// Indexes never shift, so a player info either names a ship the client has or adds the next one.
void HandlePlayerInfo(const SPacket& p)
{
    SPlayerInfo m;
    if (!Client || WaitingForIndex() || !Decode(p.data.data(), p.data.size(), m) ||
        m.index > static_cast<int>(GShip.size()) || m.index < 0 || m.index >= MaxShips || !ShipMayLie(m.x, m.y))
        return;
    if (m.index == static_cast<int>(GShip.size()))
        AddPlayer(m.index, m.name);
    else if (GShip[m.index]->name != m.name || OwnShipSettled(m.index))
        return;
    GShip[m.index]->x = m.x;
    GShip[m.index]->y = m.y;
}

void HandleTurnState(const SPacket& p)
{
    STurnState m;
    if (WaitingForIndex() || !Decode(p.data.data(), p.data.size(), m) || !ShipIndexValid(m.turn) ||
        !OnMap(m.whaleX, m.whaleY))
        return;
    const short type = Map->tiles[m.whaleX][m.whaleY].type;
    if ((type != ShallowWater && type != DeepWater) || m.whaleSpeed < 0 || m.whaleSpeed > 100)
        return;
    // Turns count from 1, and the next end of turn must still be able to count on.
    if (m.turnNR < 1 || m.turnNR == std::numeric_limits<int>::max())
        return;
    // Only the player who holds the turn may pass it on.
    if (Server && SenderPlayer(p) != GTurn)
        return;

    // Only a new turn gives its player full action points. The join reply repeats the turn that is running,
    // which must not hand a player who has just fished (and sent its spent points) its moves back.
    const bool newTurn = m.turn != GTurn || m.turnNR != GTurnNR;
    Whale->x = m.whaleX;
    Whale->y = m.whaleY;
    Whale->speed = m.whaleSpeed;
    GTurn = m.turn;
    GTurnNR = m.turnNR;
    if (newTurn)
        GShip[GTurn]->ap = GShip[GTurn]->apMax;

    Relay(p);
    EndDepartedTurns();
}

void HandleShipState(const SPacket& p)
{
    SShipState m;
    if (WaitingForIndex() || !Decode(p.data.data(), p.data.size(), m) || !ShipIndexValid(m.index) ||
        !ShipMayLie(m.x, m.y) || !CountsValid(m))
        return;
    // A client speaks for its own ship only.
    if (Server && SenderPlayer(p) != m.index)
        return;
    // The host's copy of a client's own ship is older than the client's: only the join reply's counts, which
    // gives a returning player its ship back.
    if (Client && m.index == PlayerID) {
        if (GNet.ownShipTaken)
            return;
        GNet.ownShipTaken = true;
    }
    ApplyShipState(m);
    Relay(p);
}

void HandleGameWon(const SPacket& p)
{
    SGameWon m;
    if (WaitingForIndex() || !Decode(p.data.data(), p.data.size(), m))
        return;
    if (Server && SenderPlayer(p) != GTurn)
        return;
    Relay(p);
    WinGame();
}

// The host learns that a connection is gone: its player stays on the map, and its turns are ended for it.
void HandleDeparture(const SPacket& p)
{
    if (Client) {
        // After the victory screen the host leaving is expected; the game is over already.
        if (Game)
            HostLostNotice();
        return;
    }
    const int player = SenderPlayer(p);
    GNet.connectionPlayer.erase(p.connection);
    if (!ShipIndexValid(player))
        return;
    GNet.departed.insert(player);
    NetStatus = GShip[player]->name + " left the game";
    EndDepartedTurns();
}

} // namespace

void HandlePacket(const SPacket& p)
{
    if (p.data.empty())
        return;
    switch (p.data[0]) {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        if (Client)
            SendJoin();
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
        NetStatus = "Could not reach " + ServerIP;
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        NetStatus = "Could not join: the game is full";
        break;
    case ID_NAME_TAKEN:
        // A refused client still plays alone, with only its own ship.
        if (Client && !GShip.empty())
            NetStatus = "Could not join: the name " + GShip.back()->name + " is taken";
        break;
    case ID_INCOMPATIBLE_PROTOCOL_VERSION:
        NetStatus = "Could not join: the host runs another version of Tidewater";
        break;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        HandleDeparture(p);
        break;
    case ID_PLAYER_JOIN:
        HandleJoin(p);
        break;
    case ID_SET_PLAYER_ID:
        HandleSetPlayerId(p);
        break;
    case ID_PLAYER_INFO:
        HandlePlayerInfo(p);
        break;
    case ID_TURN_STATE:
        HandleTurnState(p);
        break;
    case ID_SHIP_STATE:
        HandleShipState(p);
        break;
    case ID_GAME_WON:
        HandleGameWon(p);
        break;
    default:
        break;
    }
}

void ProcessNetwork()
{
    CEndpoint* ep = Endpoint();
    if (!ep)
        return;
    while ((packet = ep->Receive()) != nullptr) {
        HandlePacket(*packet);
        ep->DeallocatePacket(packet);
        packet = nullptr;
    }
    // Joins change the roster; the answer to a search for games follows it.
    AdvertiseGame();
}

void SendToOthers(const std::vector<unsigned char>& bytes)
{
    if (CEndpoint* ep = Endpoint())
        SendMessage(*ep, bytes);
}

void SendTurnState()
{
    STurnState m;
    m.whaleX = Whale->x;
    m.whaleY = Whale->y;
    m.whaleSpeed = Whale->speed;
    m.turn = GTurn;
    m.turnNR = GTurnNR;
    SendToOthers(Encode(m));
}

void SendGameWon()
{
    SendToOthers(Encode(SGameWon{}));
}

void EndDepartedTurns()
{
    // The end of turn that runs here comes back to this check, so a run of departed players is passed by.
    if (Server && PlayerHasLeft(GTurn))
        TurnSummary();
}

bool PlayerHasLeft(int index)
{
    return GNet.departed.count(index) > 0;
}

void CShip::UpdateShip()
{
    // Once a joined client has sent its own ship, that is the ship: the host's copy in a join reply that may still
    // be on its way is older, and taking it would leave this machine with another ship than everybody else.
    if (Client && GNet.joined && id == PlayerID)
        GNet.ownShipTaken = true;
    SendToOthers(Encode(StateOf(*this)));
}

void ResetNetworkState()
{
    GNet.connectionPlayer.clear();
    GNet.departed.clear();
    GNet.joined = false;
    GNet.ownShipTaken = false;
}
