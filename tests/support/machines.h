// Several machines of one network game inside one test program.
//
// The running game's world and session are process-wide, so each machine keeps its own copy of the parts that
// differ between machines (the roster, the whale, the turn, and its whole network session: its player index and
// role, its endpoint, its status text and what the network side remembers) and swaps it in while it runs. The sea map, the ports and the offers are the same
// on every machine by construction and are shared.
//
// A client can be connected through a relay, so that it can vanish as a machine that is switched off or
// unplugged does: nothing of it reaches the host any more, and it handles nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/handlers.h"
#include "net/messages.h"
#include "net/session.h"

class CEndpoint;
class CShip;
class CWhale;

namespace play {

class CLossyRelay;

// The air between a client and the host, as its relay makes it: the share of datagrams lost each way, and how long
// each is held back (mean and spread, so that some overtake others).
struct SAir {
    double drop = 0.0;
    int delayMs = 0;
    int spreadMs = 0;
    unsigned seed = 1;
};

struct SMachine {
    std::string name;
    std::vector<CShip*> ships;
    CWhale* whale = nullptr;
    short turn = 0;
    int turnNR = 1;
    SSession net;                     // net.Server on the host, net.Client on a client
    bool paused = false;              // not pumped: it sits in a modal screen, or it has vanished
    CLossyRelay* relay = nullptr;     // between this client and the host, when it can vanish
};

class CMachines {
public:
    ~CMachines();

    // A host with its own ship, listening on a free loopback port.
    SMachine& AddHost(const std::string& player, unsigned version = ProtocolVersion);
    // A client with its own ship, connecting to the host; through a relay when it is to vanish later.
    // `from` is the loopback address it connects from: another one stands for another machine.
    SMachine& AddClient(const std::string& player, bool canVanish = false, unsigned version = ProtocolVersion,
                        const std::string& from = std::string());
    // A client whose datagrams go through a relay with this air from the start.
    SMachine& AddClientThroughAir(const std::string& player, const SAir& air);

    // Run `body` with this machine's state in the globals.
    void On(SMachine& m, const std::function<void()>& body);

    // Every machine handles its waiting messages, over and over, until `done` holds (checked with no machine
    // entered) or the time runs out; returns whether it held.
    bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000);
    // Pump for a while, for checks that something does NOT happen.
    void PumpFor(int milliseconds);

    // Ends every machine, as if none had been added.
    void Clear();

    // Close a machine's endpoint, as a player who leaves does.
    void Disconnect(SMachine& m);
    // A client added with canVanish falls silent at once and for good, as a machine that is killed or
    // unplugged; it is not pumped any more.
    void Vanish(SMachine& m);

    std::vector<SMachine*> all;

private:
    static void Swap(SMachine& m);
    unsigned short port_ = 0;
    SAir air_;   // the air of the next client's relay
};

} // namespace play
