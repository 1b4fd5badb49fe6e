// One machine of a network game taking in a fuzz input: a known world, the host's or a client's role, and every
// packet of the input handled as if the endpoint had handed it out.
//
// After every packet the game must still hold together: at most five ships, each on the map on water or a
// port, with no count below zero and a size and catch of at least 1; the turn naming a ship (on a client not
// while a join reply is rebuilding its roster); the turn number at least 1; the whale on water with a speed of
// 0 to 100; and everything the machine sent being one well-formed game message. On the host, what a client's
// packet changed must also keep to the rules it holds clients to: a ship changed only by one legal action of its
// player in that player's turn, the turn passed only to the next player with the whale's honest walk, and the game
// won only by a ship fit to hunt with the whale in reach. A broken rule prints what
// broke and aborts, which libFuzzer reports as a crash with the input that did it.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ERole { Host, Client };

void RunSession(ERole role, const uint8_t* data, size_t size);
