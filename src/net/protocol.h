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
    std::set<int> departed;               // host: players whose connection is gone; their ships wait for them
    bool joined = false;                  // client: the host has given this machine its index
    bool ownShipTaken = false;            // client: its own ship came from the host once, in its join reply,
                                          // or it sent its own ship since it joined; from then on this
                                          // machine's copy stands and the host's is ignored
};
extern SNetState GNet;

// Decodes, checks and applies one packet as if this machine's endpoint had just handed it out: a game message
// from `p.connection`, or a notification about that connection. A packet that fails its checks changes nothing.
//
// Who plays which ship: the host gives a joiner the ship of a player who left under the same name (as it was
// left), otherwise the next index while fewer than MaxShips ships exist; it turns away a name that is playing
// now and a joiner who would be a sixth ship. Joins are handled one at a time; each joiner's ID_SET_PLAYER_ID
// goes to that joiner alone, and clients that joined earlier update their roster from the ID_PLAYER_INFOs.
// A client takes nothing from the host before its ID_SET_PLAYER_ID, and its own ship only from its join reply,
// and not even from that once it has sent its own ship since it joined.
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
