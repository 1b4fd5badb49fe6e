// Hosting and joining: the local endpoint and the players' ships.
#pragma once

#include "game/roster.h"

// The host's UDP port, the first and last client ports, and how many clients the host admits at a time: one for
// each ship but the host's (a ship stays with its name when its player leaves).
constexpr unsigned short HostPort = 60000;
constexpr unsigned short ClientPortFirst = 60001;
constexpr unsigned short ClientPortLast = 60100;
constexpr int MaxClients = MaxShips - 1;

// Opens the host's endpoint when the session's `isServer` is set, otherwise starts connecting to `ServerIP`.
// Reseeds the random numbers first. Returns whether an endpoint could be opened.
bool InitNetwork();

// Whether this machine's join has gone through: the host has given it its index and its own ship is in the roster.
bool JoinComplete();

// Gives up a start that did not go through (a join that failed or was cancelled, a host that could not open its
// port): hands back the endpoint and the local ship, forgets the attempt and its status text and clears `Game`,
// so that the menus can start a game again as at the first start.
void AbandonStart();

// On the host, what the answer to a search for games says from now on: the protocol version, the host player's name,
// how many ships people sail (a computer captain's ship is one a newcomer can have) and how many the game can hold.
// Called whenever the roster changes.
void AdvertiseGame();
