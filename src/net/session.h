// The network session of the running game, and the world it keeps in step.
//
// Every machine holds the whole game state; a machine changes its own state first and then sends the result.
// The send rule: the host sends each message to all clients, a client sends to the host, and the host passes a
// client's ship states, turn states and game-won on to the other clients (net/handlers.h does the receiving).
#pragma once

#include <chrono>
#include <cstdint>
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
    unsigned short serverPort = 0;        // the host's UDP port; 0 for the game's own (tests host elsewhere)
    std::string localAddress;             // the local address a client connects from; empty lets the system choose
    std::string NetStatus;                // what the free part of the top bar says: joining, hosting, who left
    std::string HomeStatus;               // what it comes back to after an event: the host's addresses
    bool eventShown = false;              // NetStatus holds an event, shown since eventTime
    std::chrono::steady_clock::time_point eventTime;

    std::map<int, int> connectionPlayer;  // host: the player each joined connection plays
    std::set<int> departed;               // host: players whose connection is gone; their ships wait for them
    bool joined = false;                  // client: the host has given this machine its index
    bool joinFailed = false;              // client: the join was turned away or nobody answered; NetStatus
                                          // says why
    bool ownShipTaken = false;            // client: its own ship came from the host once, in its join reply,
                                          // or it sent its own ship since it joined; from then on this
                                          // machine's copy stands and the host's is ignored

    // Seats and coming back. The tokens are secrets: kept in memory only, never shown, logged or saved.
    std::map<int, uint64_t> seatTokens;   // host: each seat's token, as last handed to its player's machine
    uint64_t seatToken = 0;               // client: the token of its own seat, 0 before the first join
    bool reconnecting = false;            // client: the connection to the host was lost and it is joining again;
                                          // the world stays, orders wait
    bool reconnectDue = false;            // client: the next attempt may start (the last one ended)
    std::chrono::steady_clock::time_point reconnectSince;   // client: when the connection was lost
    std::chrono::steady_clock::time_point reconnectTried;   // client: when the last attempt started

    std::string advertised;               // host: what the answer to a search for games says now

    // The host holds its clients' messages to the rules (game/referee.h). Tests whose fixtures move ships by hand
    // to see messages travel switch it off; the game never does.
    bool refereeing = true;

    // What happened while messages were applied, for the game to show once the tick is over: applying a
    // message never opens a screen.
    bool won = false;                     // the player to move has captured the whale (a peer said so)
    bool hostLost = false;                // a client's connection to the host is gone while the game runs

    // The computer captains, which only the host runs (net/captains.h).
    std::vector<int> captains;            // host: the ships computer captains play, in the order they were added
    int captainTurnNR = 0;                // host: the turn the captain to move is playing
    int captainTicks = 0;                 // host: ticks since that captain's last step (or its turn's start)
    int captainTurnTicks = 0;             // host: ticks since that captain's turn began
    int captainSteps = 0;                 // host: steps that captain has taken in this turn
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

// On the host, after a join or a new computer captain: every client learns the roster, the turn and every
// ship's state.
void SendRoster();

// The end of a turn: the whale moves, the ending ship and then the turn state are sent, and the next player gets
// a full turn. On the host, the turns of players who have left are then ended too.
void TurnSummary();

// The host ends the turn of a player who has left, exactly as that player's own end of turn would.
// Called by the host whenever GTurn names a departed player.
void EndDepartedTurns();

// How long a player who holds the turn may stay silent before the host passes that turn; the seat stays its own.
constexpr int SilentTurnMs = 10000;

// On the host: ends the turn of the player to move when its connection has been silent for SilentTurnMs (a machine
// that crashed or lost the air), as that player's own end of turn would. Called once per tick.
void PassSilentTurns();

// How long a client that lost its host keeps trying to join again before it gives up and says the host is lost.
constexpr auto ReconnectFor = std::chrono::seconds(150);

// The status text of a client that lost its host and is joining again.
extern const char* const ReconnectingText;

// Whether this machine's player may give orders now: not while its client is joining the game again.
bool MayGiveOrders();

// A client that lost its connection while the game runs starts joining again (from `now`), keeping its world.
void StartReconnecting(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// A client stops trying to join again: the host is lost, and the game shows so once the tick is over.
void GiveUpReconnecting();

// Whether player `index` has left the game (known on the host; clients never mark anyone).
bool PlayerHasLeft(int index);

// How long an event ("NAME joined", "NAME left the game") stays in the status area before the host's own text
// (its addresses, for a player who still wants to join) comes back.
constexpr auto EventShownFor = std::chrono::seconds(5);

// Puts an event into the status area, from `now` on.
void ShowEvent(const std::string& text, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// An event shown for EventShownFor by `now` gives way to HomeStatus again. Once per tick, with the network.
void AgeStatus(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// Forget what the host knows of its connections, whether this client has joined or failed to, and what happened
// (a new run, or a test). The role, the endpoints and the status texts stay.
void ResetNetworkState();
