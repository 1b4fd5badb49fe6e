#include "net/handlers.h"

#include <limits>

#include "game/captain.h"
#include "game/map.h"
#include "game/referee.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/captains.h"
#include "net/discovery.h"
#include "net/hosting.h"
#include "net/messages.h"
#include "net/session.h"
#include "platform/endpoint.h"
#include "platform/os_random.h"

namespace {

// The player of the connection a packet came from, or -1 before that connection has joined.
int SenderPlayer(const SPacket& p)
{
    auto it = GNet.connectionPlayer.find(p.connection);
    return it == GNet.connectionPlayer.end() ? -1 : it->second;
}

bool ShipIndexValid(int index)
{
    return index >= 0 && index < static_cast<int>(GWorld.GShip.size());
}

bool OnMap(int x, int y)
{
    return x >= 0 && x < 15 && y >= 0 && y < 15;
}

// Ships sail on water and lie in ports; land is never a ship's place.
bool ShipMayLie(int x, int y)
{
    const STile* tile = GWorld.Map->At(x, y);
    return tile && (tile->type == ShallowWater || tile->type == DeepWater || tile->type == Port);
}

// A ship's size and catch are at least 1 and nothing it counts is ever below zero.
bool CountsValid(const SShipState& m)
{
    return m.size >= 1 && m.catchMax >= 1 && m.hull >= 0 && m.hullMax >= 0 && m.ap >= 0 && m.apMax >= 0 &&
           m.fishSmall >= 0 && m.fishLarge >= 0 && m.fishHuge >= 0 && m.fishOther >= 0 && m.cargo >= 0 &&
           m.cargoMax >= 0 && m.gold >= 0 && m.harpoons >= 0 && m.size <= MaxShipSize && m.harpoons <= MaxHarpoons;
}

// On the host: whether a client's message keeps to the rules, checked against the host's own copy of the world.
bool Refereed(bool legal)
{
    return !GNet.Server || !GNet.refereeing || legal;
}

// A client's join has come to nothing; the reason goes to the status text, where the joining screen finds it.
// Only a join under way can fail: a refusal arriving later is a stray and changes nothing. A client joining again
// after a lost connection tries once more when the attempt merely went unanswered (`mayRetry`) and gives up when
// the host turned it away.
void Refused(const std::string& why, bool mayRetry = false)
{
    if (!GNet.Client || GNet.joined)
        return;
    if (GNet.reconnecting) {
        if (mayRetry)
            GNet.reconnectDue = true;
        else
            GiveUpReconnecting();
        return;
    }
    GNet.NetStatus = why;
    GNet.joinFailed = true;
}

// What another player did, told by the change its ship state makes to the ship as this machine knows it. A
// harpoon thrown without the game won before it means the whale escaped: a capture's game-won comes first.
void HearAction(const SShipState& m, const CShip& before)
{
    std::vector<EHeard>& heard = GNet.heard;
    if (m.x != before.x || m.y != before.y)
        heard.push_back(HeardMove);
    const int fishBefore = before.fishSmall + before.fishLarge + before.fishHuge + before.fishOther;
    if (m.fishSmall + m.fishLarge + m.fishHuge + m.fishOther > fishBefore)
        heard.push_back(HeardCatch);
    if (m.gold > before.gold)
        heard.push_back(HeardSale);
    else if (m.gold < before.gold)
        heard.push_back(HeardPurchase);
    if (m.harpoons < before.harpoons) {
        heard.push_back(HeardHarpoon);
        if (!GNet.won)
            heard.push_back(HeardWhaleEscaped);
    }
}

// On the host, hand a client's message on to every other client, unchanged.
void Relay(const SPacket& p)
{
    if (GNet.Server)
        SendMessage(*GNet.Server, p.data, p.connection, true);
}

// A first join speaks for the ship this machine made for its player; a join again after a lost connection for
// its seat's ship, with the seat's token.
void SendJoin()
{
    const bool again = GNet.reconnecting && ShipIndexValid(GNet.PlayerID);
    if (GWorld.GShip.empty())
        return;
    const CShip& own = again ? *GWorld.GShip[GNet.PlayerID] : *GWorld.GShip.back();
    SPlayerJoin m;
    m.x = own.x;
    m.y = own.y;
    m.name = own.name;
    m.seatToken = again ? GNet.seatToken : 0;
    SendToOthers(Encode(m));
}

// Whether a join proves that it comes from the machine that holds `player`'s seat on `held`: by the seat's token
// when it brings one (a client that joins again on its own), otherwise by coming from the held connection's
// address (a game started again after a crash, which has no token).
bool ProvesSeat(int connection, int held, int player, uint64_t token)
{
    if (token != 0) {
        const auto seat = GNet.seatTokens.find(player);
        return seat != GNet.seatTokens.end() && seat->second == token;
    }
    const std::string address = GNet.Server->PeerAddress(held);
    return !address.empty() && address == GNet.Server->PeerAddress(connection);
}

// A player whose old connection the host still holds (its game crashed and was started again, or it lost the
// air and gave up on its side first) takes its seat back at once, when the join proves it comes from that
// player's machine: the old connection is closed, and the player counts as coming back. Any other machine under
// that name is turned away.
bool TakeSeatBack(int connection, int player, uint64_t token)
{
    for (const auto& held : GNet.connectionPlayer) {
        if (held.second != player)
            continue;
        if (!ProvesSeat(connection, held.first, player, token))
            return false;
        GNet.Server->CloseConnection(held.first);
        GNet.connectionPlayer.erase(held.first);
        return true;
    }
    return false;
}

// The ship a joiner plays, or -1 after turning it away: the ship its name left behind, or a new one.
int AdmitPlayer(const SPacket& p, const SPlayerJoin& m, bool& takenOver)
{
    // Computer captains' names are theirs: a person under such a name could not be told from one.
    if (IsCaptainName(m.name)) {
        GNet.Server->Refuse(p.connection, ID_NAME_TAKEN);
        return -1;
    }
    const int own = ShipOfName(GWorld, m.name);
    if (own >= 0 && !PlayerHasLeft(own) && !TakeSeatBack(p.connection, own, m.seatToken)) {
        GNet.Server->Refuse(p.connection, ID_NAME_TAKEN);
        return -1;
    }
    if (own >= 0) {
        // The ship is taken back as it was left; where the joiner's own ship lay does not matter.
        GNet.departed.erase(own);
        ShowEvent(m.name + " is back");
        GNet.heard.push_back(HeardBack);
        return own;
    }
    const int n = static_cast<int>(GWorld.GShip.size());
    if (n >= MaxShips) {
        // A full sea makes room for a person: the most recently added captain hands its ship over as it stands.
        const int captain = TakeOverCaptain(m.name);
        if (captain >= 0) {
            takenOver = true;
            return captain;
        }
        GNet.Server->Refuse(p.connection, ID_NO_FREE_INCOMING_CONNECTIONS);
        return -1;
    }
    AddPlayer(GWorld, n, m.name);
    GWorld.GShip[n]->x = m.x;
    GWorld.GShip[n]->y = m.y;
    ShowEvent(m.name + " joined");
    GNet.heard.push_back(HeardJoined);
    return n;
}

// The host admits a joiner, tells it its index, and answers every client with the roster, the turn and every
// ship's state. The whole reply is handled before the next packet, so joins never mix.
void HandleJoin(const SPacket& p)
{
    SPlayerJoin m;
    if (!GNet.Server || SenderPlayer(p) >= 0 || !Decode(p.data.data(), p.data.size(), m) || !ShipMayLie(m.x, m.y))
        return;
    // Names are 1 to 10 printable characters without spaces around them; no honest game sends another.
    m.name = TrimmedName(m.name);
    if (!ValidName(m.name))
        return;
    bool takenOver = false;
    const int n = AdmitPlayer(p, m, takenOver);
    if (n < 0)
        return;
    GNet.connectionPlayer[p.connection] = n;
    // From now on the connection may send every message and hears every broadcast, the join reply's too.
    GNet.Server->MarkJoined(p.connection);

    // The index goes to the joiner alone: a client still waiting for its own must never take another's. So does
    // the seat's new token, which from now on is the only one that proves the seat.
    SSetPlayerId id;
    id.index = n;
    id.seatToken = OsRandom64();
    GNet.seatTokens[n] = id.seatToken;
    SendMessage(*GNet.Server, Encode(id), p.connection, false);
    SendRoster();
    // A ship taken over from a computer captain in the middle of its turn is its new player's from the next turn.
    if (GWorld.GTurn == n && takenOver)
        TurnSummary();
}

// A client takes nothing from the host but its index until it has that index: what comes before belongs to
// somebody else's join.
bool WaitingForIndex()
{
    return GNet.Client && !GNet.joined;
}

// On a client: whether a message from the host is about this machine's own ship, which it no longer takes.
bool OwnShipSettled(int index)
{
    return GNet.ownShipTaken && index == GNet.PlayerID;
}

// A client's index comes once, to it alone; the roster it played alone is rebuilt from the player infos that
// follow.
void HandleSetPlayerId(const SPacket& p)
{
    SSetPlayerId m;
    if (!GNet.Client || GNet.joined || !Decode(p.data.data(), p.data.size(), m) || m.index < 1 ||
        m.index >= MaxShips)
        return;
    if (GNet.reconnecting) {
        // Back in the game: the world stays, and the roster, the turn and the ship states that follow bring it up
        // to date. The host's copy of the own ship stands, since what did not reach it did not happen. Another
        // seat means another game (a host started again): that is no way back.
        if (m.index != GNet.PlayerID || !ShipIndexValid(m.index)) {
            GiveUpReconnecting();
            return;
        }
        GNet.joined = true;
        GNet.ownShipTaken = false;
        GNet.seatToken = m.seatToken;
        return;
    }
    GNet.seatToken = m.seatToken;
    GNet.PlayerID = m.index;
    GNet.joined = true;
    GNet.NetStatus.clear();
    for (CShip*& s : GWorld.GShip) {
        delete s;
        s = nullptr;
    }
    GWorld.GShip.clear();
}

// Indexes never shift, so a player info either names a ship the client has or adds the next one.
void HandlePlayerInfo(const SPacket& p)
{
    SPlayerInfo m;
    if (!GNet.Client || WaitingForIndex() || !Decode(p.data.data(), p.data.size(), m) ||
        m.index > static_cast<int>(GWorld.GShip.size()) || m.index < 0 || m.index >= MaxShips || !ShipMayLie(m.x, m.y))
        return;
    if (m.index == static_cast<int>(GWorld.GShip.size())) {
        AddPlayer(GWorld, m.index, m.name);
        // The ships up to this machine's own come with its join reply; a ship after it is a newcomer.
        if (m.index > GNet.PlayerID)
            GNet.heard.push_back(HeardJoined);
    } else if (OwnShipSettled(m.index))
        return;
    else if (m.index != GNet.PlayerID)
        GWorld.GShip[m.index]->name = m.name;   // a person who took over a computer captain's ship
    GWorld.GShip[m.index]->x = m.x;
    GWorld.GShip[m.index]->y = m.y;
}

void HandleTurnState(const SPacket& p)
{
    STurnState m;
    if (WaitingForIndex() || !Decode(p.data.data(), p.data.size(), m) || !ShipIndexValid(m.turn) ||
        !OnMap(m.whaleX, m.whaleY))
        return;
    const short type = GWorld.Map->tiles[m.whaleX][m.whaleY].type;
    if ((type != ShallowWater && type != DeepWater) || m.whaleSpeed < 0 || m.whaleSpeed > 100)
        return;
    // Turns count from 1, and the next end of turn must still be able to count on.
    if (m.turnNR < 1 || m.turnNR == std::numeric_limits<int>::max())
        return;
    // Only the player who holds the turn may pass it on, to the next player, with the whale's honest walk.
    if (GNet.Server && SenderPlayer(p) != GWorld.GTurn)
        return;
    if (!Refereed(LegalTurnPass(GWorld, m.turn, m.turnNR, m.whaleX, m.whaleY, m.whaleSpeed)))
        return;

    // Only a new turn gives its player full action points. The join reply repeats the turn that is running,
    // which must not hand a player who has just fished (and sent its spent points) its moves back.
    const bool newTurn = m.turn != GWorld.GTurn || m.turnNR != GWorld.GTurnNR;
    GWorld.Whale->x = m.whaleX;
    GWorld.Whale->y = m.whaleY;
    GWorld.Whale->speed = m.whaleSpeed;
    GWorld.GTurn = m.turn;
    GWorld.GTurnNR = m.turnNR;
    if (newTurn)
        GWorld.GShip[GWorld.GTurn]->ap = GWorld.GShip[GWorld.GTurn]->apMax;

    Relay(p);
    EndDepartedTurns();
}

void HandleShipState(const SPacket& p)
{
    SShipState m;
    if (WaitingForIndex() || !Decode(p.data.data(), p.data.size(), m) || !ShipIndexValid(m.index) ||
        !ShipMayLie(m.x, m.y) || !CountsValid(m))
        return;
    // A client speaks for its own ship only, in its own turn, and one action of it at a time.
    if (GNet.Server && SenderPlayer(p) != m.index)
        return;
    if (GNet.Server && GNet.refereeing) {
        CShip after = *GWorld.GShip[m.index];
        ApplyShipState(m, after);
        if (m.index != GWorld.GTurn || !LegalShipStep(GWorld, *GWorld.GShip[m.index], after))
            return;
    }
    // The host's copy of a client's own ship is older than the client's: only the join reply's counts, which
    // gives a returning player its ship back.
    if (GNet.Client && m.index == GNet.PlayerID) {
        if (GNet.ownShipTaken)
            return;
        GNet.ownShipTaken = true;
        // A client joining again is back once its own ship is: orders may go out again.
        if (GNet.reconnecting) {
            GNet.reconnecting = false;
            GNet.reconnectDue = false;
            GNet.NetStatus = GNet.HomeStatus;
        }
    }
    // A client hears nothing of the join reply that builds its roster: its own ship's state closes that reply.
    const bool heard = GNet.Server || GNet.ownShipTaken;
    if (heard && m.index != GNet.PlayerID && m.index == GWorld.GTurn)
        HearAction(m, *GWorld.GShip[m.index]);
    ApplyShipState(m, *GWorld.GShip[m.index]);
    Relay(p);
}

void HandleGameWon(const SPacket& p)
{
    SGameWon m;
    if (WaitingForIndex() || !Decode(p.data.data(), p.data.size(), m))
        return;
    if (GNet.Server && SenderPlayer(p) != GWorld.GTurn)
        return;
    if (!Refereed(GWorld.ActiveShip() && LegalCapture(GWorld, *GWorld.ActiveShip())))
        return;
    Relay(p);
    // The victory screen shows once the tick is over.
    GNet.won = true;
    GNet.heard.push_back(HeardWhaleCaught);
}

// A client's connection to the host is gone. A host that ended on purpose is gone for good; a connection that
// was lost (the air, a host too busy to answer for a while) is joined again.
void HandleHostGone(bool onPurpose)
{
    if (!GNet.joined && !GNet.reconnecting) {
        // Gone before the join went through: the join has failed.
        Refused("Could not join: the host closed the connection");
        return;
    }
    // After the victory screen the host leaving is expected; the game is over already.
    if (!GNet.Game)
        return;
    if (onPurpose) {
        // The notice shows once the tick is over.
        GiveUpReconnecting();
        return;
    }
    if (GNet.reconnecting && !GNet.joined) {
        // An attempt to join again was closed before it got through: the next one follows.
        GNet.reconnectDue = true;
        return;
    }
    StartReconnecting();
}

// The host learns that a connection is gone: its player stays on the map, and its turns are ended for it.
void HandleDeparture(const SPacket& p)
{
    if (GNet.Client) {
        HandleHostGone(p.data[0] == ID_DISCONNECTION_NOTIFICATION);
        return;
    }
    const int player = SenderPlayer(p);
    GNet.connectionPlayer.erase(p.connection);
    if (!ShipIndexValid(player))
        return;
    GNet.departed.insert(player);
    ShowEvent(GWorld.GShip[player]->name + " left the game");
    GNet.heard.push_back(HeardLeft);
    EndDepartedTurns();
}

} // namespace

void HandlePacket(const SPacket& p)
{
    if (p.data.empty())
        return;
    switch (p.data[0]) {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        if (GNet.Client)
            SendJoin();
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
        Refused("Could not reach " + GNet.ServerIP, true);
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        Refused("Could not join: the game is full");
        break;
    case ID_NAME_TAKEN:
        if (!GWorld.GShip.empty())
            Refused("Could not join: the name " + GWorld.GShip.back()->name + " is taken");
        break;
    case ID_INCOMPATIBLE_PROTOCOL_VERSION:
        Refused("Could not join: the host runs another version of Tidewater");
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
    while ((GNet.packet = ep->Receive()) != nullptr) {
        HandlePacket(*GNet.packet);
        ep->DeallocatePacket(GNet.packet);
        GNet.packet = nullptr;
    }
    KeepReconnecting();
    AgeStatus();
    PassSilentTurns();
    // Joins change the roster; the answer to a search for games follows it.
    AdvertiseGame();
}
