// Short sound effects played through the library's digital sound.
//
// Sound is a nicety: a machine without a sound device plays silently, says so once on standard error, and the
// game goes on. Every call is safe before SoundInit, after SoundExit and after a failed start; there they do
// nothing but keep the muted flag and load or free sounds, so sounds can be loaded and checked without a device.
#pragma once

class CSound;

// Starts the sound output; the library must be running (the timer installed, when there is a window). False when
// there is no sound device: one line on standard error says so, and all play calls do nothing from then on.
// Starting it again while it runs does nothing and returns true.
bool SoundInit();
// Stops the sound output. Sounds still loaded stay valid and may be freed afterwards.
void SoundExit();

// Loads a WAV file (PCM, 8 or 16 bit); null when the file is missing or not such a file.
CSound* SoundLoad(const char* path);
void SoundDestroy(CSound* sound);

// Starts the sound at a volume of 0 (silent) to 255 (as recorded); values outside are taken as the nearest end.
// Does nothing with a null sound, without a sound device or while muted. A sound played again before it has
// ended plays twice, overlapping.
void SoundPlay(CSound* sound, int volume);

// Muting stops every sound that is playing and keeps new ones silent until unmuted.
void SoundSetMuted(bool muted);
bool SoundMuted();
