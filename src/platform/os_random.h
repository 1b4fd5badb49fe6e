// Random numbers from the operating system, for secrets that nobody on the network may guess. (The game's own
// rand() follows a seed and is no secret.)
#pragma once

#include <cstdint>

// 64 random bits from the kernel's generator; never 0, so that 0 can stand for "none".
uint64_t OsRandom64();
