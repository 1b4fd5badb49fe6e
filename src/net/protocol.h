// The game messages between the machines, and their handling.
//
// Every machine holds the whole game state; a machine changes its own state first and then sends the result.
// The send rule: the host sends each message to all clients, a client sends to the host, and the host passes a
// client's ship states, turn states and game-won on to the other clients. Received messages are decoded in full
// and checked against the game state before anything of them is applied; a message that fails is dropped whole.
#pragma once

#include <map>
#include <set>
#include <vector>

// What the network side of the game remembers beyond the game state itself.
struct SNetState {
    std::map<int, int> connectionPlayer;  // host: the player each joined connection plays
    std::set<int> departed;               // host: players whose connection is gone
    bool joined = false;                  // client: the first join reply has given this machine its index
};
extern SNetState GNet;

// Decodes, checks and applies one packet as if this machine's endpoint had just handed it out: a game message
// from `p.connection`, or a notification about that connection. A packet that fails its checks changes nothing.
struct SPacket;
void HandlePacket(const SPacket& p);

// Handles every packet waiting on this machine's endpoint, in arrival order. Called once per logic tick.
void ProcessNetwork();

// Sends the bytes of one message by the send rule (nothing happens without an endpoint).
void SendToOthers(const std::vector<unsigned char>& bytes);

// The turn state: the whale's column, row and speed, GTurn and GTurnNR.
void SendTurnState();

// The end of the game: this machine's player has captured the whale.
void SendGameWon();

// The host ends the turn of a player who has left, exactly as that player's own end of turn would.
// Called by the host whenever GTurn names a departed player.
void EndDepartedTurns();

// Whether player `index` has left the game (known on the host; clients never mark anyone).
bool PlayerHasLeft(int index);

// Forget what the host knows of its connections and whether this client has joined (a new run, or a test).
void ResetNetworkState();
