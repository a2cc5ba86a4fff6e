/*
 * Checks how the folder for pictures is worked out from the text of user-dirs.dirs and the home
 * folder. One table hands both to PicturesFolder::locate as plain values, so its cases need no
 * disk and no environment; a second table checks where that file is looked for. The SmallFile
 * fixture gives the file reader real files, links and pipes in a temporary folder. The last test
 * goes the whole way through fromEnvironment, from the variables to the result, and puts the
 * variables back.
 */
#include "PicturesFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// In both optionals nullopt means absent, no file or no variable, while an empty string means
// present but empty.
struct FolderCase {
    const char* name;
    std::optional<std::string_view> userDirs;
    std::optional<std::string_view> home;
    const char* folder; // empty: none
};

// Where a line is passed over, the row expects what a missing file gives, Pictures under the home.
// In LastLineThatCountsWins the third line names a relative folder and does not count, so the
// second one holds, not the first and not the default.
const FolderCase folderCases[] = {
    {"NoFileMeansPictures", std::nullopt, "/home/ada", "/home/ada/Pictures/Cinderwell"},
    {"EmptyFileMeansPictures", "", "/home/ada", "/home/ada/Pictures/Cinderwell"},
    {"UnderHome", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ada", "/home/ada/Bilder/Cinderwell"},
    {"Absolute", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/home/ada", "/srv/shots/Cinderwell"},
    {"RelativeIsPassedOver", "XDG_PICTURES_DIR=\"Bilder\"\n", "/home/ada", "/home/ada/Pictures/Cinderwell"},
    {"HomeWithoutSlashIsPassedOver", "XDG_PICTURES_DIR=\"$HOMEBilder\"\n", "/home/ada",
     "/home/ada/Pictures/Cinderwell"},
    {"NoHome", "XDG_PICTURES_DIR=\"/srv/shots\"\n", std::nullopt, ""},
    {"EmptyHome", std::nullopt, "", ""},
    {"RelativeHome", std::nullopt, "home/ada", ""},
    {"CommentsAndOtherFolders",
     "# This file is written by xdg-user-dirs-update\n"
     "# XDG_PICTURES_DIR=\"$HOME/Commented\"\n"
     "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
     "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n"
     "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
     "/home/ada", "/home/ada/Fotos/Cinderwell"},
    {"LastLineThatCountsWins",
     "XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Second\"\nXDG_PICTURES_DIR=\"Third\"\n", "/home/ada",
     "/home/ada/Second/Cinderwell"},
    {"QuotesAreNeeded", "XDG_PICTURES_DIR=$HOME/Bilder\n", "/home/ada", "/home/ada/Pictures/Cinderwell"},
    {"UnclosedQuoteIsPassedOver", "XDG_PICTURES_DIR=\"$HOME/Bilder\n", "/home/ada", "/home/ada/Pictures/Cinderwell"},
    {"BlanksAroundTheEqualsSign", "  XDG_PICTURES_DIR = \"$HOME/Bilder\"\n", "/home/ada",
     "/home/ada/Bilder/Cinderwell"},
    {"LongerNameIsAnother", "XDG_PICTURES_DIRS=\"$HOME/Bilder\"\n", "/home/ada", "/home/ada/Pictures/Cinderwell"},
    {"BackslashTakesTheNextCharacter", "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/home/ada",
     "/home/ada/My \"Shots\"/Cinderwell"},
    {"HomeItself", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ada", "/home/ada/Cinderwell"},
    {"NoNewlineAtTheEnd", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/ada", "/home/ada/Bilder/Cinderwell"},
    {"TrailingSlash", "XDG_PICTURES_DIR=\"/srv/shots/\"\n", "/home/ada", "/srv/shots/Cinderwell"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FolderCase.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class PicturesFolderTable : public ::testing::TestWithParam<FolderCase> {};

} // namespace

TEST_P(PicturesFolderTable, FolderAsTheDesktopHasIt)
{
    const FolderCase& c = GetParam();
    const PicturesFolder folder = PicturesFolder::locate(c.userDirs, c.home);
    // The rows with an empty folder have a home that is unset, empty or relative. Even an absolute
    // XDG_PICTURES_DIR gives no folder then, as NoHome shows, and the reason has to mention HOME.
    if (std::string_view(c.folder).empty()) {
        EXPECT_FALSE(folder.found()) << folder.path;
        EXPECT_NE(folder.reason.find("HOME"), std::string::npos) << folder.reason;
    } else {
        EXPECT_EQ(folder.path, fs::path(c.folder));
        EXPECT_TRUE(folder.reason.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(UserDirs, PicturesFolderTable, ::testing::ValuesIn(folderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UserDirsFile, FromTheConfigFolderElseDotConfig)
{
    struct Case {
        std::optional<std::string_view> configHome;
        std::optional<std::string_view> home;
        const char* file;
    };
    // A config folder counts when it is absolute, and then a missing home does not matter. Unset,
    // empty and relative ones fall back to .config under the home; with no usable home either, the
    // answer is an empty path.
    const Case cases[] = {
        {"/etc/ada", "/home/ada", "/etc/ada/user-dirs.dirs"},
        {std::nullopt, "/home/ada", "/home/ada/.config/user-dirs.dirs"},
        {"", "/home/ada", "/home/ada/.config/user-dirs.dirs"},
        {"relative/config", "/home/ada", "/home/ada/.config/user-dirs.dirs"},
        {"/etc/ada", std::nullopt, "/etc/ada/user-dirs.dirs"},
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "home/ada", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesFolder::userDirsFile(c.configHome, c.home), fs::path(c.file))
            << (c.configHome ? *c.configHome : "(unset)") << " " << (c.home ? *c.home : "(unset)");
}

namespace {

class SmallFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = fs::temp_directory_path() / ("cinderwell-user-dirs-test-" + std::to_string(stamp));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder / name;
        // The unnamed stream is destroyed at the end of this statement, which closes the file, so
        // the caller can read the text at once.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path folder;
};

} // namespace

TEST_F(SmallFile, RegularFileAndLinkToOneAreRead)
{
    const fs::path file = write("user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    fs::create_symlink(file, folder / "link");
    EXPECT_EQ(PicturesFolder::readSmallFile(file), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(PicturesFolder::readSmallFile(folder / "link"), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
}

TEST_F(SmallFile, AnythingElseIsNone)
{
    // The test stops if the pipe cannot be made, since a missing path gives nullopt too and would
    // pass for a pipe turned down.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    write("large", std::string(100, 'x'));
    fs::create_directories(folder / "folder");
    EXPECT_EQ(PicturesFolder::readSmallFile(folder / "missing"), std::nullopt);
    EXPECT_EQ(PicturesFolder::readSmallFile(folder / "folder"), std::nullopt);
    EXPECT_EQ(PicturesFolder::readSmallFile(folder / "pipe"), std::nullopt); // and does not wait for a writer
    EXPECT_EQ(PicturesFolder::readSmallFile("/dev/zero"), std::nullopt);
    // The limit itself is still allowed: 100 bytes are too many for 99 and are read whole for 100.
    EXPECT_EQ(PicturesFolder::readSmallFile(folder / "large", 99), std::nullopt);
    EXPECT_EQ(PicturesFolder::readSmallFile(folder / "large", 100), std::string(100, 'x'));
}

TEST_F(SmallFile, EnvironmentLeadsToTheFile)
{
    write("user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const char* oldHome = std::getenv("HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may make the text behind getenv's pointers invalid.
    // Later the old pointers serve only to tell a variable that was set from one that was not.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
    ::setenv("HOME", "/home/ada", 1);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const PicturesFolder withFile = PicturesFolder::fromEnvironment();
    ::setenv("XDG_CONFIG_HOME", (folder / "nothing-here").c_str(), 1);
    const PicturesFolder withoutFile = PicturesFolder::fromEnvironment();
    ::unsetenv("HOME");
    const PicturesFolder withoutHome = PicturesFolder::fromEnvironment();
    // Both variables are put back before the checks, and one that was unset is unset again, not
    // left as an empty string.
    oldHome != nullptr ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
    oldConfig != nullptr ? ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(withFile.path, fs::path("/home/ada/Bilder/Cinderwell"));
    EXPECT_EQ(withoutFile.path, fs::path("/home/ada/Pictures/Cinderwell"));
    EXPECT_FALSE(withoutHome.found());
}
