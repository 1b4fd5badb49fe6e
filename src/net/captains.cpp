#include "net/captains.h"

#include <cstdlib>
#include <vector>

#include "game/captain.h"
#include "game/map.h"
#include "game/orders.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/hosting.h"
#include "net/session.h"

namespace {

// A random water tile with no ship and not the whale on it, as a new ship's place; false when the sea is full.
bool FreeWaterTile(int& outX, int& outY)
{
    std::vector<std::pair<int, int>> free;
    for (int x = 0; x < CMap::Size; ++x)
        for (int y = 0; y < CMap::Size; ++y) {
            const STile* tile = GWorld.Map ? GWorld.Map->At(x, y) : nullptr;
            if (tile && (tile->type == ShallowWater || tile->type == DeepWater) &&
                !OtherShipOn(GWorld, nullptr, x, y) && !WhaleOn(GWorld, x, y))
                free.emplace_back(x, y);
        }
    if (free.empty())
        return false;
    const auto& pick = free[rand() % free.size()];
    outX = pick.first;
    outY = pick.second;
    return true;
}

// The captain's turn is over: the host ends it as the captain's own machine would.
void EndCaptainTurn()
{
    GNet.captainSteps = 0;
    GNet.captainTicks = 0;
    GNet.captainTurnTicks = 0;
    TurnSummary();
}

} // namespace

bool CanAddCaptain()
{
    return GNet.isServer && GNet.Server && GNet.Game && GWorld.Map &&
           static_cast<int>(GWorld.GShip.size()) < MaxShips;
}

int AddCaptain()
{
    int x = 0, y = 0;
    if (!CanAddCaptain() || !FreeWaterTile(x, y))
        return -1;
    const int n = static_cast<int>(GWorld.GShip.size());
    const std::string name = PickCaptainName(GWorld);
    AddPlayer(GWorld, n, name);
    GWorld.GShip[n]->x = x;
    GWorld.GShip[n]->y = y;
    GNet.captains.push_back(n);
    GNet.NetStatus = name + " joined";
    SendRoster();
    AdvertiseGame();
    return n;
}

bool IsCaptainShip(int index)
{
    for (int c : GNet.captains)
        if (c == index)
            return true;
    return false;
}

void CaptainsThink()
{
    if (!GNet.isServer || !GNet.Game || GNet.won)
        return;
    CShip* ship = GWorld.ActiveShip();
    if (!ship || !IsCaptainShip(GWorld.GTurn))
        return;
    if (GNet.captainTurnNR != GWorld.GTurnNR) {
        GNet.captainTurnNR = GWorld.GTurnNR;
        GNet.captainSteps = 0;
        GNet.captainTicks = 0;
        GNet.captainTurnTicks = 0;
    }
    ++GNet.captainTicks;
    ++GNet.captainTurnTicks;

    // Half a second between steps, quicker late in a busy turn, and never past the turn's time.
    const int wait = GNet.captainSteps < CaptainPacedSteps ? CaptainStepTicks : CaptainQuickStepTicks;
    if (GNet.captainTurnTicks >= CaptainTurnTicks) {
        EndCaptainTurn();
        return;
    }
    if (GNet.captainTicks < wait)
        return;
    GNet.captainTicks = 0;
    ++GNet.captainSteps;

    const SStepOutcome out = ApplyCaptainStep(GWorld, *ship, NextCaptainStep(GWorld, *ship));
    if (!out.done) {
        EndCaptainTurn();
        return;
    }
    UpdateShip(*ship);
    if (out.captured) {
        SendGameWon();
        // The victory screen shows once the tick is over, naming the captain that holds the turn.
        GNet.won = true;
    }
}

int TakeOverCaptain(const std::string& name)
{
    if (!GNet.isServer || GNet.captains.empty())
        return -1;
    const int index = GNet.captains.back();
    GNet.captains.pop_back();
    CShip* ship = GWorld.GShip[index];
    GNet.NetStatus = name + " takes over from " + ship->name;
    ship->name = name;
    return index;
}

std::string AloneHint()
{
    if (!GNet.isServer || !GNet.Server || !GNet.Game || GWorld.GShip.size() != 1)
        return std::string();
    return "Alone: Esc, Add Computer";
}
