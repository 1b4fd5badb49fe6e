#include "platform/sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx.h"

class CSound {
public:
    explicit CSound(SAMPLE* loaded) : sample(loaded) {}
    ~CSound() { destroy_sample(sample); }
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    SAMPLE* sample;
};

namespace {

bool GSoundOn = false;
bool GSoundMuted = false;
// Every sound loaded and not yet freed, so that muting can stop those that are playing.
std::vector<CSound*> GSounds;

// Sends standard error to nowhere while it lives. The sound drivers are tried one after another, and the ALSA
// library writes several lines about each card it cannot find; a player without sound should read one line
// that says what it means for the game, not a page of driver chatter.
class CQuietStderr {
public:
    CQuietStderr()
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            close(nowhere);
    }
    ~CQuietStderr()
    {
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    CQuietStderr(const CQuietStderr&) = delete;
    CQuietStderr& operator=(const CQuietStderr&) = delete;

private:
    int saved_ = -1;
};

bool NoSound(const std::string& reason)
{
    std::fprintf(stderr, "tidewater: no sound device (%s); playing without sound\n", reason.c_str());
    return false;
}

}  // namespace

bool SoundInit()
{
    if (GSoundOn)
        return true;
    if (!system_driver)
        return NoSound("the library is not started");
    // Every sound of the game peaks at about half of full scale, so two of them at once still do not clip when
    // each voice may use the whole range; the library's default would play them at half that loudness.
    set_volume_per_voice(0);
    allegro_error[0] = '\0';
    int result;
    {
        CQuietStderr quiet;
        result = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    }
    // When no driver finds a device the library settles on its silent one and still reports success.
    if (result == 0 && digi_card != DIGI_NONE) {
        GSoundOn = true;
        return true;
    }
    const std::string reason = allegro_error[0] ? allegro_error : "none found";
    if (result == 0)
        remove_sound();
    return NoSound(reason);
}

void SoundExit()
{
    if (!GSoundOn)
        return;
    remove_sound();
    GSoundOn = false;
}

CSound* SoundLoad(const char* path)
{
    if (!path)
        return nullptr;
    // The WAV reader itself, not the file name's ending, decides what the file is.
    SAMPLE* sample = load_wav(path);
    if (!sample)
        return nullptr;
    CSound* sound = new CSound(sample);
    GSounds.push_back(sound);
    return sound;
}

void SoundDestroy(CSound* sound)
{
    if (!sound)
        return;
    if (GSoundOn)
        stop_sample(sound->sample);
    GSounds.erase(std::remove(GSounds.begin(), GSounds.end(), sound), GSounds.end());
    delete sound;
}

void SoundPlay(CSound* sound, int volume)
{
    if (!sound || !GSoundOn || GSoundMuted)
        return;
    // Centred, at the recorded pitch, once.
    play_sample(sound->sample, std::clamp(volume, 0, 255), 128, 1000, 0);
}

void SoundSetMuted(bool muted)
{
    GSoundMuted = muted;
    if (muted && GSoundOn)
        for (CSound* sound : GSounds)
            stop_sample(sound->sample);
}

bool SoundMuted()
{
    return GSoundMuted;
}
