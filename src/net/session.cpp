#include "net/session.h"

#include "game/ship.h"
#include "game/turns.h"
#include "game/whale.h"
#include "net/messages.h"
#include "platform/endpoint.h"

SSession GNet;
SWorld GWorld;

CEndpoint* Endpoint()
{
    return GNet.Server ? GNet.Server : GNet.Client;
}

void SendToOthers(const std::vector<unsigned char>& bytes)
{
    if (CEndpoint* ep = Endpoint())
        SendMessage(*ep, bytes);
}

void UpdateShip(const CShip& ship)
{
    // Once a joined client has sent its own ship, that is the ship: the host's copy in a join reply that may still
    // be on its way is older, and taking it would leave this machine with another ship than everybody else.
    if (GNet.Client && GNet.joined && ship.id == GNet.PlayerID)
        GNet.ownShipTaken = true;
    SendToOthers(Encode(StateOf(ship)));
}

void SendTurnState()
{
    STurnState m;
    m.whaleX = GWorld.Whale->x;
    m.whaleY = GWorld.Whale->y;
    m.whaleSpeed = GWorld.Whale->speed;
    m.turn = GWorld.GTurn;
    m.turnNR = GWorld.GTurnNR;
    SendToOthers(Encode(m));
}

void SendGameWon()
{
    SendToOthers(Encode(SGameWon{}));
}

void SendRoster()
{
    for (const CShip* s : GWorld.GShip) {
        SPlayerInfo info;
        info.name = s->name;
        info.index = s->id;
        info.x = s->x;
        info.y = s->y;
        SendToOthers(Encode(info));
    }
    SendTurnState();
    // Without every ship's state the clients would show new ships' values for everybody until each moved.
    for (const CShip* s : GWorld.GShip)
        SendToOthers(Encode(StateOf(*s)));
}

void TurnSummary()
{
    // The whale moves on the machine that ends the turn, with its random numbers; the others take the result.
    if (GWorld.Whale)
        GWorld.Whale->Move(GWorld.Map, GWorld.GShip);

    // The ending ship goes out with the action points it has left; its next turn refills them anyway.
    if (CShip* ending = GWorld.ActiveShip())
        UpdateShip(*ending);

    AdvanceTurn(GWorld);
    SendTurnState();

    // A player who has left cannot end a turn; the host ends it for them.
    if (GNet.isServer)
        EndDepartedTurns();
}

void EndDepartedTurns()
{
    // The end of turn that runs here comes back to this check, so a run of departed players is passed by.
    if (GNet.Server && PlayerHasLeft(GWorld.GTurn))
        TurnSummary();
}

void PassSilentTurns()
{
    if (!GNet.Server)
        return;
    for (const auto& held : GNet.connectionPlayer) {
        if (held.second != GWorld.GTurn || PlayerHasLeft(held.second))
            continue;
        if (GNet.Server->SilentMs(held.first) >= SilentTurnMs)
            TurnSummary();
        return;
    }
}

const char* const ReconnectingText = "Connection lost - reconnecting...";

bool MayGiveOrders()
{
    return !GNet.reconnecting;
}

void StartReconnecting(std::chrono::steady_clock::time_point now)
{
    if (!GNet.reconnecting) {
        GNet.reconnecting = true;
        GNet.reconnectSince = now;
        // No attempt yet: the first may start at once.
        GNet.reconnectTried = std::chrono::steady_clock::time_point();
    }
    GNet.joined = false;
    GNet.reconnectDue = true;
    GNet.NetStatus = ReconnectingText;
    GNet.eventShown = false;
}

void GiveUpReconnecting()
{
    GNet.reconnecting = false;
    GNet.reconnectDue = false;
    GNet.hostLost = true;
}

bool PlayerHasLeft(int index)
{
    return GNet.departed.count(index) > 0;
}

void ResetNetworkState()
{
    GNet.connectionPlayer.clear();
    GNet.departed.clear();
    GNet.joined = false;
    GNet.joinFailed = false;
    GNet.ownShipTaken = false;
    GNet.seatTokens.clear();
    GNet.seatToken = 0;
    GNet.reconnecting = false;
    GNet.reconnectDue = false;
    GNet.advertised.clear();
    GNet.won = false;
    GNet.hostLost = false;
    GNet.captains.clear();
    GNet.captainTurnNR = 0;
    GNet.captainTicks = 0;
    GNet.captainTurnTicks = 0;
    GNet.captainSteps = 0;
    GNet.heard.clear();
}

void ShowEvent(const std::string& text, std::chrono::steady_clock::time_point now)
{
    GNet.NetStatus = text;
    GNet.eventShown = true;
    GNet.eventTime = now;
}

void AgeStatus(std::chrono::steady_clock::time_point now)
{
    if (GNet.eventShown && now - GNet.eventTime >= EventShownFor) {
        GNet.NetStatus = GNet.HomeStatus;
        GNet.eventShown = false;
    }
}
