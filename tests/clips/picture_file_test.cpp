/*
 * Checks how PictureFile::create puts a picture on disk: it makes the folder, picks a name from
 * the time that nothing holds yet, lets a PictureContents callback write by path or by descriptor,
 * and keeps the file only if the callback returns an empty string. The fixture gives each of its
 * tests a temporary root, where folders and names can be taken or blocked beforehand. The failure
 * tests look at what the one-line error names and, in several cases, that no half-made file
 * remains. The escaping in that line is tested on its own through cannotSave.
 */
#include "FileWriting.h"
#include "PictureFile.h"
#include "PictureName.h"
#include "SaveError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fixed moment, so that the tests can spell out the file name. Years count from 1900 and months
// from 0, which makes month 11 December.
std::tm someTime()
{
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 15;
    time.tm_hour = 10;
    time.tm_min = 45;
    time.tm_sec = 1;
    return time;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

PictureContents writing(const std::string& text)
{
    // The text is captured by value because the callback runs after this function has returned.
    // Its result is what writeAll reports, and an empty string counts as success.
    return [text](const fs::path&, int descriptor) {
        return writeAll(descriptor, text);
    };
}

class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root = fs::temp_directory_path() / ("cinderwell-picture-test-" + std::to_string(stamp));
        fs::create_directories(root);
        folder = root / "Pictures" / "Cinderwell";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, ignored);
        fs::remove_all(root);
    }

    // Every name in the folder, hidden ones too.
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        // The iterator throws when the folder is missing, so callers need it to exist. Its order
        // is unspecified, hence the sort.
        for (const auto& entry : fs::directory_iterator(folder))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    fs::path root;
    fs::path folder;
};

} // namespace

TEST(PictureName, DateTimeAndCopyNumber)
{
    EXPECT_EQ(pictureName(someTime(), ".png"), "cinderwell-2026-12-15-104501.png");
    EXPECT_EQ(pictureName(someTime(), ".gif", 2), "cinderwell-2026-12-15-104501-2.gif");
    // The fields left at zero mean January and midnight, and show the padding with zeros. The day
    // has to be set, as days count from 1.
    std::tm midnight{};
    midnight.tm_year = 2027 - 1900;
    midnight.tm_mday = 1;
    EXPECT_EQ(pictureName(midnight, ".png", 12), "cinderwell-2027-01-01-000000-12.png");
}

TEST_F(PictureFolder, MissingFoldersAreMadeAndTheFileNamed)
{
    const PictureFile file = PictureFile::create(folder, someTime(), ".png", writing("picture"));
    ASSERT_TRUE(file.saved()) << file.error;
    EXPECT_EQ(file.path, folder / "cinderwell-2026-12-15-104501.png");
    EXPECT_EQ(contentsOf(file.path), "picture");
    EXPECT_EQ(names(), std::vector<std::string>{"cinderwell-2026-12-15-104501.png"}); // no temporary left
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 leaves
    // 0755 for the folder, one of 077 leaves 0700.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755 & ~mask);
}

TEST_F(PictureFolder, TakenNamesAreNeverReplaced)
{
    fs::create_directories(folder);
    std::ofstream(folder / "cinderwell-2026-12-15-104501.png") << "older";
    // A link at the next name, even one to nowhere, is somebody's too.
    fs::create_symlink(root / "nowhere", folder / "cinderwell-2026-12-15-104501-2.png");
    fs::create_directories(folder / "cinderwell-2026-12-15-104501-3.png");

    const PictureFile file = PictureFile::create(folder, someTime(), ".png", writing("newer"));
    ASSERT_TRUE(file.saved()) << file.error;
    EXPECT_EQ(file.path, folder / "cinderwell-2026-12-15-104501-4.png");
    EXPECT_EQ(contentsOf(file.path), "newer");
    EXPECT_EQ(contentsOf(folder / "cinderwell-2026-12-15-104501.png"), "older");
    // is_symlink looks at the link itself, while exists follows it: the link is still there, and
    // nothing was written through it to its target.
    EXPECT_TRUE(fs::is_symlink(folder / "cinderwell-2026-12-15-104501-2.png"));
    EXPECT_FALSE(fs::exists(root / "nowhere"));

    const PictureFile again = PictureFile::create(folder, someTime(), ".png", writing("newest"));
    EXPECT_EQ(again.path, folder / "cinderwell-2026-12-15-104501-5.png");
    EXPECT_EQ(names().size(), 5u);
}

TEST_F(PictureFolder, FileWhereAFolderShouldBeIsNamedInOneLine)
{
    std::ofstream(root / "Pictures") << "not a folder";
    const PictureFile file = PictureFile::create(folder, someTime(), ".png", writing("picture"));
    EXPECT_FALSE(file.saved());
    EXPECT_TRUE(file.path.empty());
    EXPECT_NE(file.error.find((root / "Pictures").string() + " is not a folder"), std::string::npos) << file.error;
    EXPECT_EQ(file.error.find('\n'), std::string::npos);
    EXPECT_EQ(contentsOf(root / "Pictures"), "not a folder");
}

TEST_F(PictureFolder, FolderThatCannotBeWrittenIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    fs::create_directories(folder);
    // Without write permission the folder can be entered and listed, but no file can be made in
    // it. It stays empty, so TearDown can still remove it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const PictureFile file = PictureFile::create(folder, someTime(), ".png", writing("picture"));
    EXPECT_FALSE(file.saved());
    EXPECT_NE(file.error.find(folder.string()), std::string::npos) << file.error;
    EXPECT_NE(file.error.find("Permission denied"), std::string::npos) << file.error;
}

// The kernel's own folders take no files, from the superuser either.
TEST_F(PictureFolder, FolderThatCannotBeMadeOrWrittenIsNamed)
{
    // The first folder that cannot be made is named, not the whole path asked for. Only the start
    // of the line is compared, as the system's reason may differ between a user and the superuser.
    const PictureFile unmade = PictureFile::create("/sys/cinderwell-test/Cinderwell", someTime(), ".png", writing("x"));
    EXPECT_FALSE(unmade.saved());
    EXPECT_TRUE(unmade.error.starts_with("Cannot save /sys/cinderwell-test: ")) << unmade.error;
    EXPECT_EQ(unmade.error.find('\n'), std::string::npos);

    // This folder exists, so the failure comes only at the file, and the file's path is named.
    const PictureFile unwritten = PictureFile::create("/sys/kernel", someTime(), ".png", writing("x"));
    EXPECT_FALSE(unwritten.saved());
    EXPECT_TRUE(unwritten.error.starts_with("Cannot save /sys/kernel/cinderwell-2026-12-15-104501.png: "))
        << unwritten.error;
}

TEST_F(PictureFolder, FailedContentsLeaveNothingBehind)
{
    const PictureFile failed = PictureFile::create(folder, someTime(), ".png", [](const fs::path&, int) {
        return std::string("the image could not be encoded");
    });
    EXPECT_FALSE(failed.saved());
    EXPECT_EQ(failed.error, "Cannot save " + (folder / "cinderwell-2026-12-15-104501.png").string() +
                                ": the image could not be encoded");
    // The return type is spelled out because a body that only throws would give void, which does
    // not fit a callback that returns a string.
    const PictureFile thrown = PictureFile::create(folder, someTime(), ".png", [](const fs::path&, int) -> std::string {
        throw std::runtime_error("out of memory");
    });
    EXPECT_NE(thrown.error.find("out of memory"), std::string::npos);
    EXPECT_TRUE(names().empty());
}

// A full disk, as near as a test can come: a limit on the size of the files
// this process writes gives the same failed write.
TEST_F(PictureFolder, FailedWriteIsNamedWithTheSystemsReason)
{
    const std::string large(1 << 20, 'x');
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write fails with EFBIG instead, which reads "File too large".
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    // Only the soft limit is lowered, so it can be raised again without privileges. It holds for
    // the whole process and is therefore restored before the expectations, which may write output
    // of their own.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const PictureFile file = PictureFile::create(folder, someTime(), ".gif", writing(large));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(file.saved());
    EXPECT_EQ(file.error,
              "Cannot save " + (folder / "cinderwell-2026-12-15-104501.gif").string() + ": File too large");
    EXPECT_TRUE(names().empty());
}

TEST_F(PictureFolder, ContentsMayBeWrittenByPath)
{
    const PictureFile file = PictureFile::create(folder, someTime(), ".png", [](const fs::path& path, int) {
        EXPECT_EQ(path.extension(), ".png"); // writers choose the format by it
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "by path";
        return std::string();
    });
    ASSERT_TRUE(file.saved()) << file.error;
    EXPECT_EQ(contentsOf(file.path), "by path");
}

TEST_F(PictureFolder, ContentsThatReplaceTheirFileAreRefused)
{
    const PictureFile file = PictureFile::create(folder, someTime(), ".png", [](const fs::path& path, int) {
        // After this the path no longer leads to the file that create opened. The save must be
        // refused, and the link must be gone as well.
        fs::remove(path);
        fs::create_symlink("/etc/hostname", path);
        return std::string();
    });
    EXPECT_FALSE(file.saved());
    EXPECT_TRUE(names().empty());
}

// The line that names a path the picture could not go to: control
// characters and broken UTF-8 in the path and in the reason escaped as for
// any text a terminal shows, letters of every language kept.
TEST(CannotSave, ThePathAndTheReasonAreShownEscaped)
{
    // C2 9B is valid UTF-8 for U+009B and is shown by its code point, while a single 9B is not
    // UTF-8 and is shown as a byte. C0 AF would decode to 2F, a slash, in more bytes than it
    // needs, so both bytes are escaped. The last case gives its length because a plain literal
    // would end at the zero byte.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/home/ada/Pictures", "/home/ada/Pictures"},
        {"/home/zo\xC3\xAB/Bilder \xE2\x9C\x93", "/home/zo\xC3\xAB/Bilder \xE2\x9C\x93"}, // ë and a tick
        {"a\x1B[2Jb", "a\\x1b[2Jb"},
        {"tab\tnew\nline\x7F", "tab\\tnew\\nline\\x7f"},
        {"c1 \xC2\x9B here", "c1 \\u009b here"}, // U+009B, a terminal's CSI
        {"lone \x9B byte", "lone \\x9b byte"},
        {"cut \xE2\x9C", "cut \\xe2\\x9c"},
        {"overlong \xC0\xAF", "overlong \\xc0\\xaf"},
        {std::string_view("nul\0byte", 8), "nul\\x00byte"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(cannotSave(std::string(text), "full"), "Cannot save " + std::string(shown) + ": full");
        EXPECT_EQ(cannotSave("/p", text), "Cannot save /p: " + std::string(shown));
    }
}

TEST_F(PictureFolder, ControlCharactersInThePathAreEscaped)
{
    const fs::path odd = root / "odd\x1b[2Jname";
    std::ofstream(odd) << "a file";
    // A file sits where the parent folder should be, so the error has to quote its name, and the
    // raw escape byte must not get into the line.
    const PictureFile file = PictureFile::create(odd / "Cinderwell", someTime(), ".png", writing("picture"));
    EXPECT_FALSE(file.saved());
    EXPECT_EQ(file.error.find('\x1b'), std::string::npos);
    EXPECT_NE(file.error.find("odd\\x1b[2Jname"), std::string::npos) << file.error;
}
