#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "net/session.h"
#include "platform/data_files.h"
#include "screens/widgets.h"
#include "support/headless.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/sounds.h"

namespace fs = std::filesystem;

namespace {

// Runs the loading part of the start-up in a copy of data/ that has one file removed or replaced.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureHeadless());
        home = fs::current_path();
        dir = fs::temp_directory_path() / ("tidewater-startup-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(home / "data", dir / "data");
        fs::current_path(dir);
        // No installed copy stands in for a file the test removes.
        SetInstalledDataFolder((dir / "not-installed").string());
    }
    void TearDown() override
    {
        ReleaseGame();
        SetInstalledDataFolder("");
        fs::current_path(home);
        fs::remove_all(dir);
    }

    // Every pointer the start-up fills is empty again.
    static bool AllReleased()
    {
        bool empty = !buffer && !cursor && !BMenuRight && !BMenuBG[0] && !BMenuBG[1] && !Font && !Font12 &&
                     !Font14 && !Font16B && !GWorld.Map && !GWorld.Whale && !IName && !BPortOK && GWorld.GShip.empty() &&
                     GWorld.GPort.empty() && GWorld.Buy.empty();
        for (int i = 0; i < 4; i++)
            empty = empty && !GTile[i] && !BFishIcons[i] && !BBuyIcons[i];
        return empty;
    }

    fs::path home, dir;
};

TEST_F(StartupTest, LoadsEverythingFromTheDataFolder)
{
    ASSERT_TRUE(LoadGame()) << StartupError();
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->w, 800);
    EXPECT_EQ(GWorld.GPort.size(), 4u);
    EXPECT_EQ(GWorld.Buy.size(), 2u);
    ASSERT_NE(BBuyIcons[0], nullptr);
    ASSERT_NE(BBuyIcons[1], nullptr);
    BITMAP* harpoonIcon = load_bitmap("data/buy_harpoon.bmp", nullptr);
    ASSERT_NE(harpoonIcon, nullptr);
    // The harpoon offer shows its own picture (which shares the sky, coin and frame of the bigger ship's).
    ASSERT_EQ(BBuyIcons[1]->w, harpoonIcon->w);
    ASSERT_EQ(BBuyIcons[1]->h, harpoonIcon->h);
    int sameAsHarpoon = 0;
    int sameAsSize = 0;
    for (int y = 0; y < harpoonIcon->h; ++y)
        for (int x = 0; x < harpoonIcon->w; ++x) {
            sameAsHarpoon += getpixel(BBuyIcons[1], x, y) == getpixel(harpoonIcon, x, y);
            sameAsSize += getpixel(BBuyIcons[0], x, y) == getpixel(BBuyIcons[1], x, y);
        }
    EXPECT_EQ(sameAsHarpoon, harpoonIcon->w * harpoonIcon->h);
    EXPECT_LT(sameAsSize, harpoonIcon->w * harpoonIcon->h);
    destroy_bitmap(harpoonIcon);
    for (int i = 0; i < HeardKinds; ++i)
        EXPECT_TRUE(SoundLoaded(EHeard(i))) << "sound " << i;
    EXPECT_EQ(BBuyIcons[2], nullptr);
    EXPECT_NE(BPortOK, nullptr);
    ReleaseGame();
    EXPECT_TRUE(AllReleased());
    ReleaseGame();  // a second release finds nothing left to release
    EXPECT_TRUE(AllReleased());
}

TEST_F(StartupTest, AMissingOrBrokenFileStopsTheStartNamingIt)
{
    const char* files[] = {"serafina.ttf", "font.ttf", "fontb.ttf", "cursor.bmp", "menu.png", "menu[bg].png",
                           "menu[bg2].png", "tileset.bmp", "sfish.bmp", "ofish.bmp", "buy_size.bmp",
                           "buy_harpoon.bmp"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        fs::copy_file(home / "data" / f, dir / "data" / f, fs::copy_options::overwrite_existing);
        fs::remove(dir / "data" / f);
        EXPECT_FALSE(LoadGame());
        EXPECT_NE(StartupError().find(std::string("data/") + f), std::string::npos) << StartupError();
        ReleaseGame();
        EXPECT_TRUE(AllReleased());

        // Not an image or a font at all.
        std::ofstream(dir / "data" / f) << "not what it claims to be";
        EXPECT_FALSE(LoadGame());
        EXPECT_NE(StartupError().find(std::string("data/") + f), std::string::npos) << StartupError();
        ReleaseGame();
        fs::copy_file(home / "data" / f, dir / "data" / f, fs::copy_options::overwrite_existing);
    }
}

TEST_F(StartupTest, AMissingOrBrokenSoundLeavesThatSoundSilentAndTheStartGoesOn)
{
    fs::remove(dir / "data" / "turn.wav");
    std::ofstream(dir / "data" / "victory.wav") << "not a sound at all";
    ASSERT_TRUE(LoadGame()) << StartupError();
    EXPECT_FALSE(SoundLoaded(HeardTurn));
    EXPECT_FALSE(SoundLoaded(HeardVictory));
    EXPECT_TRUE(SoundLoaded(HeardMove));
    EXPECT_TRUE(SoundLoaded(HeardWhaleEscaped));
    PlayHeard(HeardTurn, true);  // a sound that is not there plays nothing and breaks nothing
    ReleaseGame();
    EXPECT_FALSE(SoundLoaded(HeardMove));
}

// The window's factor at start: the desktop's largest for a window, the plain size for a full screen, and never
// below 1 (WindowScale's own table lies in tests/platform/scale_test.cpp).
TEST(StartWindowFactorTest, TheDesktopsLargestForAWindowThePlainSizeForAFullScreen)
{
    struct SCase {
        bool fullScreen;
        int desktopScale, factor;
    };
    const SCase cases[] = {{false, 1, 1}, {false, 2, 2}, {false, 3, 3}, {true, 2, 1}, {true, 1, 1},
                           {false, 0, 1}, {false, -1, 1}};
    for (const SCase& c : cases)
        EXPECT_EQ(StartWindowFactor(c.fullScreen, c.desktopScale), c.factor)
            << c.fullScreen << " " << c.desktopScale;
}

TEST_F(StartupTest, ATilesetWithFewerThanFourCellsStopsTheStart)
{
    BITMAP* small = create_bitmap(192, 64);
    clear_to_color(small, makecol(0, 0, 255));
    ASSERT_EQ(save_bitmap("data/tileset.bmp", small, nullptr), 0);
    destroy_bitmap(small);
    EXPECT_FALSE(LoadGame());
    EXPECT_NE(StartupError().find("data/tileset.bmp"), std::string::npos) << StartupError();
}

// A step that fails a given number of times and then succeeds, tried with a number of tries: what the retry
// returns, and the order of tries (F failed, S succeeded) and releases (r). A failed try is always released
// before the next one, and a successful one never is.
TEST(StartupRetry, ReleasesEachFailedTryBeforeTheNextAndStopsAtTheFirstSuccess)
{
    struct SCase {
        int failures, tries;
        bool ok;
        std::string trace;
    };
    const SCase cases[] = {
        {0, 5, true, "S"},
        {1, 5, true, "FrS"},
        {4, 5, true, "FrFrFrFrS"},
        {5, 5, false, "FrFrFrFrFr"},
        {9, 3, false, "FrFrFr"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.failures) + " failures, " + std::to_string(c.tries) + " tries");
        std::string trace;
        int left = c.failures;
        const auto step = [&] {
            const bool ok = left-- <= 0;
            trace += ok ? "S" : "F";
            return ok;
        };
        EXPECT_EQ(RetryStep(step, [&] { trace += "r"; }, c.tries, 0), c.ok);
        EXPECT_EQ(trace, c.trace);
    }
}

// The library's X11 start gives no reason when the display refuses it; the player still reads one.
TEST(StartupRetry, TheLibraryFailureAlwaysCarriesAReason)
{
    struct SCase {
        const char* reason;
        const char* display;
        const char* says;
    };
    const SCase cases[] = {
        {"Unable to find a suitable graphics driver", ":1", "Unable to find a suitable graphics driver"},
        {"", ":89", "the display \":89\" did not accept a connection."},
        {nullptr, ":0.0", "the display \":0.0\" did not accept a connection."},
        {"", "", "no display is set (DISPLAY is empty)."},
        {"", nullptr, "no display is set (DISPLAY is empty)."},
    };
    for (const SCase& c : cases) {
        const std::string got = LibraryStartError(c.reason, c.display);
        EXPECT_EQ(got, std::string("Could not start the graphics library: ") + c.says);
    }
}

} // namespace
