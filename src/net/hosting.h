// Hosting and joining: the local endpoint and the players' ships.
#pragma once

#include <chrono>

#include "game/roster.h"

class CEndpoint;

// The host's UDP port, the first and last client ports, and how many clients the host admits at a time: one for
// each ship but the host's (a ship stays with its name when its player leaves).
constexpr unsigned short HostPort = 60000;
constexpr unsigned short ClientPortFirst = 60001;
constexpr unsigned short ClientPortLast = 60100;
constexpr int MaxClients = MaxShips - 1;

// Opens the host's endpoint when the session's `isServer` is set, otherwise starts connecting to `ServerIP`.
// Reseeds the random numbers first. Returns whether an endpoint could be opened.
bool InitNetwork();

// Starts a client's connection to the host at the session's address and port, from one of the game's client
// ports; null when no local port could be bound.
CEndpoint* ConnectToHost();

// How long a client that is joining again waits at least between two attempts.
constexpr auto ReconnectEvery = std::chrono::seconds(1);

// On a client that lost its host: starts the next attempt to join again when the last one has ended, and gives up
// after ReconnectFor. Once per tick, with the network.
void KeepReconnecting(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// Whether this machine's join has gone through: the host has given it its index, and its own ship is in the roster
// with the state the host holds of it.
bool JoinComplete();

// Gives up a start that did not go through (a join that failed or was cancelled, a host that could not open its
// port): hands back the endpoint and the local ship, forgets the attempt and its status text and clears `Game`,
// so that the menus can start a game again as at the first start.
void AbandonStart();

// On the host, what the answer to a search for games says from now on: the protocol version, the host player's name,
// how many ships people sail (a computer captain's ship is one a newcomer can have) and how many the game can hold.
// Called whenever the roster changes.
void AdvertiseGame();
