#include "net/protocol.h"

#include <limits>

#include "map/map.h"
#include "net/hosting.h"
#include "net/messages.h"
#include "net/turns.h"
#include "net/victory.h"
#include "shell/game_state.h"
#include "units/ship.h"
#include "units/whale.h"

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

// The host admits a joiner and answers every client with the roster, the turn and every ship's state.
void HandleJoin(const SPacket& p)
{
    SPlayerJoin m;
    if (!Server || SenderPlayer(p) >= 0 || !Decode(p.data.data(), p.data.size(), m) || !ShipMayLie(m.x, m.y))
        return;

    // At most five ships: a join beyond them is not taken.
    const int n = static_cast<int>(GShip.size());
    if (n > MaxClients)
        return;
    AddPlayer(n, m.name);
    GShip[n]->x = m.x;
    GShip[n]->y = m.y;
    GNet.connectionPlayer[p.connection] = n;

    SSetPlayerId id;
    id.index = n;
    SendToOthers(Encode(id));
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

void HandleSetPlayerId(const SPacket& p)
{
    SSetPlayerId m;
    if (!Client || !Decode(p.data.data(), p.data.size(), m) || m.index < 1 || m.index > MaxClients)
        return;
    if (!GNet.joined) {
        PlayerID = m.index;
        GNet.joined = true;
        NetStatus.clear();
    }
    // The roster is rebuilt from the player infos that follow.
    for (CShip*& s : GShip) {
        delete s;
        s = nullptr;
    }
    GShip.clear();
}

void HandlePlayerInfo(const SPacket& p)
{
    SPlayerInfo m;
    if (!Client || !Decode(p.data.data(), p.data.size(), m) || m.index != static_cast<int>(GShip.size()) ||
        m.index > MaxClients || !ShipMayLie(m.x, m.y))
        return;
    AddPlayer(m.index, m.name);
    GShip[m.index]->x = m.x;
    GShip[m.index]->y = m.y;
}

void HandleTurnState(const SPacket& p)
{
    STurnState m;
    if (!Decode(p.data.data(), p.data.size(), m) || !ShipIndexValid(m.turn) || !OnMap(m.whaleX, m.whaleY))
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

    Whale->x = m.whaleX;
    Whale->y = m.whaleY;
    Whale->speed = m.whaleSpeed;
    GTurn = m.turn;
    GTurnNR = m.turnNR;
    GShip[GTurn]->ap = GShip[GTurn]->apMax;

    Relay(p);
    EndDepartedTurns();
}

void HandleShipState(const SPacket& p)
{
    SShipState m;
    if (!Decode(p.data.data(), p.data.size(), m) || !ShipIndexValid(m.index) || !ShipMayLie(m.x, m.y) ||
        !CountsValid(m))
        return;
    // A client speaks for its own ship only.
    if (Server && SenderPlayer(p) != m.index)
        return;
    ApplyShipState(m);
    Relay(p);
}

void HandleGameWon(const SPacket& p)
{
    SGameWon m;
    if (!Decode(p.data.data(), p.data.size(), m))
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
    SendToOthers(Encode(StateOf(*this)));
}

void ResetNetworkState()
{
    GNet.connectionPlayer.clear();
    GNet.departed.clear();
    GNet.joined = false;
}
