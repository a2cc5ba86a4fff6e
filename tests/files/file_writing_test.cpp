/*
 * Checks what may stand at a path that is written to, and what is left on disk afterwards. Each
 * table row lays something under the name "saved" in a fresh temporary folder; one test body
 * writes there and compares the outcome, the reason and the kind of entry before and after. The
 * AtomicWrite tests look closer at links, permissions and leftovers, also after failed writes. An
 * empty result means success; otherwise it holds the reason.
 */
#include "CaseName.h"
#include "FileWriting.h"
#include "SocketFile.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Counts the entries directly in the folder, whatever their kind: a subfolder counts as one and
// its contents not at all, so a leftover temporary file raises the number.
std::size_t filesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

// What is at the path, and what a write there must do.
struct TargetCase {
    const char* what;
    std::function<void(const TemporaryFolder&)> lay;
    bool written;
    const char* reasonPart; // when refused
};

class WriteTargets : public testing::TestWithParam<TargetCase> {};

TEST_P(WriteTargets, OnlyAFileOfTheGamesOwnIsWritten)
{
    const TemporaryFolder folder;
    GetParam().lay(folder);
    const fs::path path = folder / "saved";
    // symlink_status does not follow links, so a link is recorded as a link and not as what it
    // points to.
    const auto before = fs::symlink_status(path).type();

    const auto problem = writeFileAtomically(path, "new contents");

    if (GetParam().written) {
        EXPECT_FALSE(problem) << *problem;
        // Reading goes through a link, so in the link rows this shows that the target got the
        // text, even where it did not exist before.
        EXPECT_EQ(TemporaryFolder::read(path), "new contents");
    } else {
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(GetParam().reasonPart), std::string::npos) << *problem;
    }
    // Where nothing was there, a regular file is expected; otherwise the kind is unchanged, so a
    // link replaced by a plain file would fail here.
    EXPECT_EQ(fs::symlink_status(path).type(), before == fs::file_type::not_found ? fs::file_type::regular : before)
        << "the kind of file at the path stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteTargets,
    testing::Values(
        TargetCase{"nothing yet", [](const TemporaryFolder&) {}, true, ""},
        TargetCase{"a regular file", [](const TemporaryFolder& f) { TemporaryFolder::write(f / "saved", "old"); },
                   true, ""},
        TargetCase{"a link to a file",
                   [](const TemporaryFolder& f) {
                       TemporaryFolder::write(f / "real", "old");
                       fs::create_symlink("real", f / "saved");
                   },
                   true, ""},
        TargetCase{"a link to a file not made yet", [](const TemporaryFolder& f) { fs::create_symlink("real", f / "saved"); },
                   true, ""},
        TargetCase{"a folder", [](const TemporaryFolder& f) { fs::create_directory(f / "saved"); }, false, "folder"},
        TargetCase{"a named pipe", [](const TemporaryFolder& f) { ::mkfifo((f / "saved").c_str(), 0600); }, false,
                   "not a regular file"},
        TargetCase{"a socket", [](const TemporaryFolder& f) { makeSocket(f / "saved"); }, false, "not a regular file"},
        TargetCase{"a link to a pipe",
                   [](const TemporaryFolder& f) {
                       ::mkfifo((f / "pipe").c_str(), 0600);
                       fs::create_symlink("pipe", f / "saved");
                   },
                   false, "not a regular file"},
        TargetCase{"a loop of links",
                   [](const TemporaryFolder& f) {
                       // The two links point at each other, so following them never reaches a
                       // file.
                       fs::create_symlink("other", f / "saved");
                       fs::create_symlink("saved", f / "other");
                   },
                   false, "symbolic links"}),
    [](const testing::TestParamInfo<TargetCase>& info) { return caseName(info.param.what); });

TEST(WriteTargets, ADeviceIsNamedAndNeverTouched)
{
    // Only asked where a write would land: nothing is written to the device.
    const auto target = writeTargetFor("/dev/null");
    ASSERT_TRUE(std::holds_alternative<std::string>(target));
    EXPECT_NE(std::get<std::string>(target).find("not a regular file"), std::string::npos);
}

TEST(AtomicWrite, ALinkStaysALinkAndItsFileIsReplaced)
{
    const TemporaryFolder folder;
    fs::create_directory(folder / "elsewhere");
    TemporaryFolder::write(folder / "elsewhere" / "real", "old");
    // The target lies in another folder, so the new contents have to land there and not beside the
    // link.
    fs::create_symlink(folder / "elsewhere" / "real", folder / "saved");

    ASSERT_FALSE(writeFileAtomically(folder / "saved", "new"));

    EXPECT_TRUE(fs::is_symlink(folder / "saved"));
    EXPECT_EQ(TemporaryFolder::read(folder / "elsewhere" / "real"), "new");
    EXPECT_EQ(filesIn(folder / "elsewhere"), 1u) << "no temporary file is left beside it";
}

TEST(AtomicWrite, KeepsThePermissionsOfTheFileItReplaces)
{
    const TemporaryFolder folder;
    TemporaryFolder::write(folder / "saved", "old");
    // Differs from what a new file usually gets (0644 under the common umask 022), so permissions
    // lost in the replacement would show.
    fs::permissions(folder / "saved", fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_FALSE(writeFileAtomically(folder / "saved", "new"));

    EXPECT_EQ(fs::status(folder / "saved").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicWrite, AFolderThatCannotBeWrittenLeavesTheOldFileAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    const TemporaryFolder folder;
    TemporaryFolder::write(folder / "saved", "old");
    // Without write permission no entry can be created or renamed in the folder, while read and
    // search permission still let the old file be read back below.
    fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec);

    const auto problem = writeFileAtomically(folder / "saved", "new");

    ASSERT_TRUE(problem);
    // The first letter is left out so that either capitalisation matches.
    EXPECT_NE(problem->find("ermission"), std::string::npos) << *problem;
    EXPECT_EQ(TemporaryFolder::read(folder / "saved"), "old");
}

TEST(AtomicWrite, AFolderThatIsNotThereIsAReasonAndLeavesNothing)
{
    const TemporaryFolder folder;
    TemporaryFolder::write(folder / "saved", "old");

    const auto problem = writeFileAtomically(folder / "missing-folder" / "saved", "new");

    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("No such file"), std::string::npos) << *problem;
    EXPECT_EQ(TemporaryFolder::read(folder / "saved"), "old");
    // A count of one means that neither a temporary file nor the missing folder was created here.
    EXPECT_EQ(filesIn(folder.path), 1u);
}
