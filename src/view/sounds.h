// The game's sounds: one WAV file in data/ for each thing a player hears (net/session.h), loaded at start-up and
// played through platform/sound.h. A missing or unreadable file leaves that one sound silent; it never stops the
// game from starting.
#pragma once

#include "net/session.h"

// Loads every sound that can be found; safe to call again after ReleaseSounds.
void LoadSounds();
void ReleaseSounds();

// Whether the sound for `what` was loaded.
bool SoundLoaded(EHeard what);

// Volumes: one's own actions as recorded, other players' softer.
const int OwnVolume = 255;
const int OthersVolume = 110;

// Plays the sound for `what`: at OwnVolume for this machine's player, at OthersVolume for another's.
void PlayHeard(EHeard what, bool own);

// Whose turn this machine last saw: the player to move while this machine plays a placed ship in a running game,
// otherwise -1.
int TurnHolder();

// Rings the bell when the turn has come to this machine's player from another player since the last call; true
// when it rang (also while muted, when it is silent). At the start of a game, and in a game played alone, the
// turn never comes from another player, so the bell does not ring.
bool RingWhenTurnComes();

// After a tick: the bell (RingWhenTurnComes), then whatever the network recorded in GNet.heard, softer, in order;
// the record is emptied.
void HearWhatHappened();

// M mutes and unmutes (a key stroke, asked once per frame of play); true when it changed the setting.
bool MuteKey();
