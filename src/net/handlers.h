// Receiving: every packet is decoded in full and checked against the world before anything of it is applied; a
// message that fails is dropped whole. Applying a message never opens a screen: what the player must be shown (the
// game was won, the host was lost) is recorded in the session (net/session.h) for the game to show after the tick.
#pragma once

struct SPacket;

// Decodes, checks and applies one packet as if this machine's endpoint had just handed it out: a game message
// from `p.connection`, or a notification about that connection. A packet that fails its checks changes nothing.
//
// Who plays which ship: the host gives a joiner the ship of a player who left under the same name (as it was
// left), otherwise the next index while fewer than MaxShips ships exist, otherwise the ship of the most recently
// added computer captain as it stands (net/captains.h); it turns away a name that is playing now, a name of the
// kind computer captains bear, and a joiner who would be a sixth ship. A player info that names a ship by another
// name than before renames it: a person took over a captain's ship. Joins are handled one at a time; each
// joiner's ID_SET_PLAYER_ID goes to that joiner alone, and clients that joined earlier update their roster from the ID_PLAYER_INFOs.
// A client takes nothing from the host before its ID_SET_PLAYER_ID, and its own ship only from its join reply,
// and not even from that once it has sent its own ship since it joined.
void HandlePacket(const SPacket& p);

// Handles every packet waiting on this machine's endpoint, in arrival order. Called once per logic tick.
void ProcessNetwork();
