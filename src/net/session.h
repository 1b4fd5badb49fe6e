// The network session of the running game, and the world it keeps in step.
//
// Every machine holds the whole game state; a machine changes its own state first and then sends the result.
// The send rule: the host sends each message to all clients, a client sends to the host, and the host passes a
// client's ship states, turn states and game-won on to the other clients (net/handlers.h does the receiving).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/world.h"

class CEndpoint;
class CShip;
struct SPacket;

// What a player hears of the game, each a sound of its own. One's own actions are heard where they happen; what
// other players did is learned from their messages and recorded in SSession::heard.
enum EHeard {
    HeardTurn,          // the turn has come to this machine's player: the bell
    HeardMove,
    HeardCatch,
    HeardSale,
    HeardPurchase,
    HeardHarpoon,       // a harpoon thrown at the whale
    HeardWhaleCaught,
    HeardWhaleEscaped,
    HeardJoined,        // a player joined the game
    HeardLeft,          // a player left it
    HeardBack,          // a player who had left is back
    HeardVictory,
    HeardKinds
};

// This machine's role in the game, its endpoint, and what the network side remembers beyond the world itself.
struct SSession {
    int PlayerID = 0;                     // this machine's player index; the host keeps 0
    bool isServer = true;                 // this machine hosts the game
    bool Game = false;                    // a game is running; the main loop runs while this is true
    CEndpoint* Server = nullptr;          // the host's endpoint, or null
    CEndpoint* Client = nullptr;          // a joiner's endpoint, or null
    SPacket* packet = nullptr;            // the packet being handled
    std::string ServerIP;                 // the host address typed in the join menu
    std::string NetStatus;                // what the free part of the top bar says: joining, hosting, who left

    std::map<int, int> connectionPlayer;  // host: the player each joined connection plays
    std::set<int> departed;               // host: players whose connection is gone; their ships wait for them
    bool joined = false;                  // client: the host has given this machine its index
    bool ownShipTaken = false;            // client: its own ship came from the host once, in its join reply,
                                          // or it sent its own ship since it joined; from then on this
                                          // machine's copy stands and the host's is ignored

    // What happened while messages were applied, for the game to show once the tick is over: applying a
    // message never opens a screen.
    bool won = false;                     // the player to move has captured the whale (a peer said so)
    bool hostLost = false;                // a client's connection to the host is gone while the game runs
    std::vector<EHeard> heard;            // other players' actions and the roster's changes, in order, to be
                                          // heard once the tick is over
};

// The running game's session and world.
extern SSession GNet;
extern SWorld GWorld;

// The endpoint of this machine, whichever role it has, or null.
CEndpoint* Endpoint();

// Sends the bytes of one message by the send rule (nothing happens without an endpoint).
void SendToOthers(const std::vector<unsigned char>& bytes);

// Sends the whole ship to the other machines; after every change of the local player's ship.
void UpdateShip(const CShip& ship);

// The turn state: the whale's column, row and speed, GTurn and GTurnNR.
void SendTurnState();

// The end of the game: this machine's player has captured the whale.
void SendGameWon();

// The end of a turn: the whale moves, the ending ship and then the turn state are sent, and the next player gets
// a full turn. On the host, the turns of players who have left are then ended too.
void TurnSummary();

// The host ends the turn of a player who has left, exactly as that player's own end of turn would.
// Called by the host whenever GTurn names a departed player.
void EndDepartedTurns();

// Whether player `index` has left the game (known on the host; clients never mark anyone).
bool PlayerHasLeft(int index);

// Forget what the host knows of its connections, whether this client has joined, and what happened (a new run,
// or a test). The role, the endpoints and the status text stay.
void ResetNetworkState();
