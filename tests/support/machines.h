// Several machines of one network game inside one test program.
//
// The game state is process-wide, so each machine keeps its own copy of the parts that differ between machines
// (the roster, the whale, the turn, its player index and role, its endpoint, its status text and what the network
// side remembers) and swaps it into the globals while it runs. The sea map, the ports and the offers are the same
// on every machine by construction and are shared.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/protocol.h"

class CEndpoint;
class CShip;
class CWhale;

namespace play {

struct SMachine {
    std::string name;
    std::vector<CShip*> ships;
    CWhale* whale = nullptr;
    short turn = 0;
    int turnNR = 1;
    int playerId = 0;
    bool server = false;
    CEndpoint* host = nullptr;
    CEndpoint* client = nullptr;
    std::string status;
    SNetState net;
    bool game = true;
};

class CMachines {
public:
    ~CMachines();

    // A host with its own ship, listening on a free loopback port.
    SMachine& AddHost(const std::string& player);
    // A client with its own ship, connecting to the host.
    SMachine& AddClient(const std::string& player);

    // Run `body` with this machine's state in the globals.
    void On(SMachine& m, const std::function<void()>& body);

    // Every machine handles its waiting messages, over and over, until `done` holds (checked with no machine
    // entered) or the time runs out; returns whether it held.
    bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000);
    // Pump for a while, for checks that something does NOT happen.
    void PumpFor(int milliseconds);

    // Close a machine's endpoint, as a player who leaves does.
    void Disconnect(SMachine& m);

    std::vector<SMachine*> all;

private:
    static void Swap(SMachine& m);
    unsigned short port_ = 0;
};

} // namespace play
