/*
 * Keeps one loaded sound for each EHeard kind, in the order of SoundFiles, and plays them; a kind
 * out of range is ignored. HearWhatHappened first rings the turn bell by comparing this call's
 * turn holder with the one seen last time, then plays the network's record of events and empties
 * it.
 */
#include "view/sounds.h"

#include <array>

#include "game/ship.h"
#include "platform/data_files.h"
#include "platform/gfx.h"
#include "platform/sound.h"
#include "view/input.h"

namespace {

// The file of each sound, in the order of EHeard.
const std::array<const char*, HeardKinds> SoundFiles = {
    "turn.wav",     "move.wav",        "catch.wav",         "sale.wav",   "purchase.wav", "harpoon.wav",
    "whale_caught.wav", "whale_escaped.wav", "joined.wav", "left.wav",    "back.wav",     "victory.wav",
};

std::array<CSound*, HeardKinds> sounds{};
// The holder seen by the last RingWhenTurnComes; -1 at start, so the first call never rings.
int lastHolder = -1;

} // namespace

void LoadSounds()
{
    for (int i = 0; i < HeardKinds; ++i)
        if (!sounds[i])
            sounds[i] = SoundLoad(DataPath(SoundFiles[i]).c_str());
}

void ReleaseSounds()
{
    for (CSound*& sound : sounds) {
        SoundDestroy(sound);
        sound = nullptr;
    }
}

bool SoundLoaded(EHeard what)
{
    return what >= 0 && what < HeardKinds && sounds[what] != nullptr;
}

void PlayHeard(EHeard what, bool own)
{
    if (what >= 0 && what < HeardKinds)
        SoundPlay(sounds[what], own ? OwnVolume : OthersVolume);
}

int TurnHolder()
{
    const CShip* active = GWorld.ActiveShip();
    // A joiner holds no index of its own until the host's reply has come.
    const bool placed = GNet.isServer || GNet.joined;
    return GNet.Game && placed && active ? GWorld.GTurn : -1;
}

bool RingWhenTurnComes()
{
    const int holder = TurnHolder();
    // With PlayerID 0, a last holder of 2 and a holder of 0 now rings; a last holder of -1 (no
    // game) or of 0 does not.
    const bool comes = holder == GNet.PlayerID && lastHolder >= 0 && lastHolder != GNet.PlayerID;
    lastHolder = holder;
    if (comes)
        PlayHeard(HeardTurn, true);
    return comes;
}

void HearWhatHappened()
{
    RingWhenTurnComes();
    for (EHeard what : GNet.heard)
        PlayHeard(what, false);
    GNet.heard.clear();
}

bool MuteKey()
{
    if (!KeyStroke(KEY_M))
        return false;
    SoundSetMuted(!SoundMuted());
    return true;
}
