/*
 * Checks that reading a path under a byte limit gives either the whole text or a reason for
 * refusing. Each table row lays one kind of thing in a fresh temporary folder and returns its
 * path; the shared test body reads that path and compares the result with the row. A separate test
 * tries a sparse file far beyond its limit.
 */
#include "CaseName.h"
#include "FileText.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace fs = std::filesystem;

// What is at the path, and what reading it at most 16 bytes gives.
struct ReadCase {
    const char* what;
    // Called once the folder exists; makes what the case needs and returns the path to read, which
    // may lie outside the folder, as /dev/zero does.
    std::function<fs::path(const TemporaryFolder&)> lay;
    bool read;
    // The whole text expected when read is true, otherwise only a fragment of the reason.
    const char* textOrReason;
};

class RegularFiles : public testing::TestWithParam<ReadCase> {};

TEST_P(RegularFiles, OnlyARegularFileWithinTheLimitIsRead)
{
    const TemporaryFolder folder;
    const fs::path path = GetParam().lay(folder);

    // The limit is inclusive: sixteen characters are read whole, a seventeenth means refusal.
    const FileText file = readRegularFile(path, 16);

    EXPECT_EQ(file.read, GetParam().read) << file.reason;
    if (GetParam().read)
        EXPECT_EQ(file.text, GetParam().textOrReason);
    else
        EXPECT_NE(file.reason.find(GetParam().textOrReason), std::string::npos) << file.reason;
}

namespace {

fs::path fileOf(const TemporaryFolder& folder, std::string_view text)
{
    TemporaryFolder::write(folder / "file", text);
    return folder / "file";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Files, RegularFiles,
    testing::Values(
        ReadCase{"empty", [](const TemporaryFolder& f) { return fileOf(f, ""); }, true, ""},
        ReadCase{"at the limit", [](const TemporaryFolder& f) { return fileOf(f, "0123456789abcdef"); }, true,
                 "0123456789abcdef"},
        ReadCase{"one byte over", [](const TemporaryFolder& f) { return fileOf(f, "0123456789abcdefg"); }, false,
                 "larger than 16 bytes"},
        ReadCase{"missing", [](const TemporaryFolder& f) { return f / "missing"; }, false, "No such file"},
        ReadCase{"a folder", [](const TemporaryFolder& f) { return f.path; }, false, "folder"},
        // Opened by no writer: reading it must not wait for one.
        ReadCase{"a named pipe",
                 [](const TemporaryFolder& f) {
                     ::mkfifo((f / "pipe").c_str(), 0600);
                     return f / "pipe";
                 },
                 false, "not a regular file"},
        ReadCase{"an endless device", [](const TemporaryFolder&) { return fs::path("/dev/zero"); }, false,
                 "not a regular file"},
        ReadCase{"a link to a file",
                 [](const TemporaryFolder& f) {
                     // The link's relative target is resolved from the link's own folder, where
                     // fileOf has just written "file".
                     fileOf(f, "linked");
                     fs::create_symlink("file", f / "link");
                     return f / "link";
                 },
                 true, "linked"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return caseName(info.param.what); });

TEST(RegularFiles, ASparseFileLargerThanTheLimitIsRefusedUnread)
{
    const TemporaryFolder folder;
    {
        // Creates the empty file that resize_file needs; the inner scope closes it before the
        // resize.
        std::ofstream out(folder / "sparse", std::ios::binary);
    }
    // Sets the length to 1 GiB, 1024 times the 1 MiB limit below, without writing that much data.
    fs::resize_file(folder / "sparse", std::uintmax_t{1} << 30);

    const FileText file = readRegularFile(folder / "sparse", 1 << 20);

    EXPECT_FALSE(file.read);
    EXPECT_TRUE(file.text.empty());
    EXPECT_NE(file.reason.find("larger than"), std::string::npos);
}
