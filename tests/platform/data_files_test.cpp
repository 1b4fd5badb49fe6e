#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/startup.h"
#include "game/ship.h"
#include "net/hosting.h"
#include "net/session.h"
#include "platform/data_files.h"
#include "screens/widgets.h"
#include "support/headless.h"
#include "view/input.h"
#include "view/resources.h"

namespace fs = std::filesystem;

namespace {

// A working directory and an installed data folder side by side, each filled or left empty by the test; the game
// starts in the working directory and is told where its installed data lies.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureHeadless());
        home = fs::current_path();
        root = fs::temp_directory_path() / ("tidewater-data-" + std::to_string(getpid()));
        fs::remove_all(root);
        work = root / "work";
        installed = root / "share" / "games" / "tidewater";
        fs::create_directories(work);
        fs::create_directories(installed);
        fs::current_path(work);
        SetInstalledDataFolder(installed.string());
    }
    void TearDown() override
    {
        ReleaseGame();
        SetInstalledDataFolder("");
        fs::current_path(home);
        fs::remove_all(root);
    }

    void FillWorkingDirectory() { fs::copy(home / "data", work / "data"); }
    void FillInstalledFolder() { fs::copy(home / "data", installed); }

    fs::path home, root, work, installed;
};

TEST_F(DataFilesTest, FoundUnderTheWorkingDirectory)
{
    FillWorkingDirectory();
    ASSERT_TRUE(LoadGame()) << StartupError();
    EXPECT_EQ(DataPath("cursor.bmp"), "data/cursor.bmp");
}

TEST_F(DataFilesTest, FoundInTheInstalledFolderWhenTheWorkingDirectoryHasNone)
{
    FillInstalledFolder();
    ASSERT_TRUE(LoadGame()) << StartupError();
    EXPECT_EQ(fs::path(DataPath("menu[bg].png")), installed / "menu[bg].png");

    // The ships' picture, one for every player index, is found the same way.
    for (BITMAP* picture : BShip)
        EXPECT_NE(picture, nullptr);
}

TEST_F(DataFilesTest, TheWorkingDirectoryComesFirstFileByFile)
{
    FillWorkingDirectory();
    FillInstalledFolder();
    // A pointer image of another size shows which copy was read.
    BITMAP* big = create_bitmap(32, 32);
    clear_to_color(big, makecol(255, 0, 255));
    ASSERT_EQ(save_bitmap("data/cursor.bmp", big, nullptr), 0);
    destroy_bitmap(big);
    // A file missing from the working directory's data/ comes from the installed folder.
    fs::remove(work / "data" / "fontb.ttf");

    ASSERT_TRUE(LoadGame()) << StartupError();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->w, 32) << "data/ under the working directory is read first";
    EXPECT_EQ(fs::path(DataPath("fontb.ttf")), installed / "fontb.ttf");
    EXPECT_NE(Font16B, nullptr);
}

TEST_F(DataFilesTest, FoundNowhereStopsTheStartNamingTheFileAndBothPlaces)
{
    EXPECT_FALSE(LoadGame());
    const std::string& why = StartupError();
    EXPECT_NE(why.find("\"serafina.ttf\""), std::string::npos) << why;
    EXPECT_NE(why.find("\"data/serafina.ttf\""), std::string::npos) << why;
    EXPECT_NE(why.find((installed / "serafina.ttf").string()), std::string::npos) << why;

    // The same for a file further on, with every earlier file present.
    FillInstalledFolder();
    fs::remove(installed / "tileset.bmp");
    ReleaseGame();
    EXPECT_FALSE(LoadGame());
    EXPECT_NE(StartupError().find("\"tileset.bmp\""), std::string::npos) << StartupError();
    EXPECT_NE(StartupError().find((installed / "tileset.bmp").string()), std::string::npos) << StartupError();
}

} // namespace
