#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/sound.h"
#include "support/headless.h"

namespace {

// Every sound the game plays, as the asset tool writes them.
const char* const SOUND_FILES[] = {
    "turn.wav",         "move.wav",          "catch.wav",  "sale.wav", "purchase.wav", "harpoon.wav",
    "whale_caught.wav", "whale_escaped.wav", "joined.wav", "left.wav", "back.wav",     "victory.wav",
};

const int HALF_SCALE = 16384;

// ---------------------------------------------------------------------------------------------------------------
// The files themselves, read here byte by byte without the library.

struct SWavFile {
    std::string problem;  // empty when the file is a readable PCM WAV file
    int format = 0;
    int channels = 0;
    int rate = 0;
    int byteRate = 0;
    int blockAlign = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

uint32_t Little(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | b[at + size_t(i)];
    return v;
}

// Walks the file's chunks: the RIFF header, then a format chunk and a data chunk in any order among others.
SWavFile ReadWav(const std::string& path)
{
    SWavFile wav;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        wav.problem = "no RIFF WAVE header";
        return wav;
    }
    if (Little(b, 4, 4) != b.size() - 8) {
        wav.problem = "the RIFF size is not the file's size";
        return wav;
    }
    bool haveFormat = false;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        const size_t size = Little(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            wav.problem = "chunk " + id + " runs past the end";
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = int(Little(b, body, 2));
            wav.channels = int(Little(b, body + 2, 2));
            wav.rate = int(Little(b, body + 4, 4));
            wav.byteRate = int(Little(b, body + 8, 4));
            wav.blockAlign = int(Little(b, body + 12, 2));
            wav.bits = int(Little(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(int16_t(Little(b, body + i, 2)));
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        wav.problem = haveFormat ? "no data chunk" : "no format chunk";
    return wav;
}

int Peak(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

double Rms(const std::vector<int16_t>& s)
{
    double sum = 0;
    for (int16_t v : s)
        sum += double(v) * double(v);
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

TEST(SoundFilesTest, EachIsShortMonoPcmAudibleAndNoLouderThanHalfScale)
{
    for (const char* name : SOUND_FILES) {
        SCOPED_TRACE(name);
        const SWavFile wav = ReadWav(std::string("data/") + name);
        ASSERT_EQ(wav.problem, "");
        EXPECT_EQ(wav.format, 1) << "PCM";
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 22050);
        EXPECT_EQ(wav.byteRate, wav.rate * 2);
        EXPECT_EQ(wav.blockAlign, 2);
        const double seconds = double(wav.samples.size()) / wav.rate;
        EXPECT_LE(seconds, 2.0);
        EXPECT_GE(seconds, 0.2) << "too short to be heard as a sound";
        const int peak = Peak(wav.samples, 0, wav.samples.size());
        EXPECT_LE(peak, HALF_SCALE);
        // Not silent and more than a click: a real share of the range, and a real loudness on the whole.
        EXPECT_GE(peak, HALF_SCALE / 2);
        EXPECT_GE(Rms(wav.samples), 1000.0);
        // It starts and stops at rest, so it neither clicks in nor is cut off.
        EXPECT_LE(std::abs(int(wav.samples.front())), 64);
        EXPECT_LE(std::abs(int(wav.samples.back())), 64);
    }
}

TEST(SoundFilesTest, TheTurnBellRingsOutAndIsTheLoudest)
{
    // The bell must be heard by a player looking away: it lasts over a second and rings throughout, and no other
    // sound is louder.
    const SWavFile bell = ReadWav("data/turn.wav");
    ASSERT_EQ(bell.problem, "");
    ASSERT_GE(bell.samples.size(), size_t(bell.rate));
    const size_t tenth = size_t(bell.rate / 10);
    for (size_t at = 0; at < size_t(bell.rate); at += tenth)
        EXPECT_GE(Peak(bell.samples, at, at + tenth), HALF_SCALE / 4) << "quiet at " << double(at) / bell.rate << " s";
    const int bellPeak = Peak(bell.samples, 0, bell.samples.size());
    for (const char* name : SOUND_FILES) {
        const SWavFile wav = ReadWav(std::string("data/") + name);
        EXPECT_LE(Peak(wav.samples, 0, wav.samples.size()), bellPeak) << name;
    }
}

TEST(SoundFilesTest, EverySoundInTheDataFolderIsKnown)
{
    // A sound added to the folder is checked above only once it is listed there.
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        if (entry.path().extension() != ".wav")
            continue;
        const std::string name = entry.path().filename().string();
        EXPECT_NE(std::find_if(std::begin(SOUND_FILES), std::end(SOUND_FILES),
                               [&](const char* known) { return name == known; }),
                  std::end(SOUND_FILES))
            << name;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The wrapper, without a sound device

TEST(SoundTest, LoadsEverySoundOfTheGameWithoutADevice)
{
    ASSERT_TRUE(EnsureHeadless());
    for (const char* name : SOUND_FILES) {
        CSound* sound = SoundLoad((std::string("data/") + name).c_str());
        EXPECT_NE(sound, nullptr) << name;
        SoundDestroy(sound);
    }
}

TEST(SoundTest, FilesThatAreNotSoundsLoadAsNothing)
{
    ASSERT_TRUE(EnsureHeadless());
    std::string folder = (std::filesystem::temp_directory_path() / "tidewater-sound-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string junk = folder + "/junk.wav";
    const std::string cut = folder + "/cut.wav";
    {
        const char junkBytes[] = "RIFF\x1c\0\0\0WAVEjunk and more junk";
        std::ofstream(junk, std::ios::binary).write(junkBytes, sizeof junkBytes - 1);
        // A real sound's header with its samples cut off.
        std::ifstream in("data/move.wav", std::ios::binary);
        std::vector<char> head(60);
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(cut, std::ios::binary).write(head.data(), in.gcount());
    }
    for (const std::string& path : {std::string("data/no-such-sound.wav"), std::string("data/ship.bmp"),
                                    std::string("data/font.ttf"), junk, cut})
        EXPECT_EQ(SoundLoad(path.c_str()), nullptr) << path;
    EXPECT_EQ(SoundLoad(nullptr), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(SoundTest, WithoutADeviceTheGamePlaysOnSilentlyAfterOneLine)
{
    ASSERT_TRUE(EnsureHeadless());
    // Point the library at its silent driver, as on a machine where no device answers, whatever this machine has.
    set_config_id("sound", "digi_card", DIGI_NONE);
    CSound* bell = SoundLoad("data/turn.wav");
    ASSERT_NE(bell, nullptr);

    testing::internal::CaptureStderr();
    const bool started = SoundInit();
    const std::string said = testing::internal::GetCapturedStderr();
    set_config_string("sound", "digi_card", nullptr);

    EXPECT_FALSE(started);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no sound device"), std::string::npos) << said;
    EXPECT_NE(said.find("playing without sound"), std::string::npos) << said;

    // Every call goes on working and does nothing.
    SoundPlay(bell, 255);
    SoundPlay(nullptr, 255);
    SoundSetMuted(true);
    EXPECT_TRUE(SoundMuted());
    SoundPlay(bell, 128);
    SoundSetMuted(false);
    EXPECT_FALSE(SoundMuted());
    SoundExit();
    SoundExit();
    SoundDestroy(bell);
    SoundDestroy(nullptr);
}

TEST(SoundTest, EveryCallIsSafeBeforeTheStart)
{
    ASSERT_TRUE(EnsureHeadless());
    CSound* sale = SoundLoad("data/sale.wav");
    ASSERT_NE(sale, nullptr);
    SoundPlay(sale, 255);
    SoundPlay(sale, -10);
    SoundPlay(sale, 1000);
    // The muted flag is kept even without sound: the top bar shows it.
    SoundSetMuted(true);
    EXPECT_TRUE(SoundMuted());
    SoundSetMuted(false);
    EXPECT_FALSE(SoundMuted());
    SoundExit();
    SoundDestroy(sale);
}

}  // namespace
