#include "CaseName.h"
#include "AssetPath.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* font = "Font/ModernAntiqua.ttf";

enum class Holds { Nothing, File, Folder, BrokenLink };

void lay(const fs::path& folder, Holds what)
{
    const fs::path path = folder / font;
    fs::create_directories(path.parent_path());
    switch (what) {
    case Holds::Nothing: break;
    case Holds::File: TemporaryFolder::write(path, "glyphs"); break;
    case Holds::Folder: fs::create_directory(path); break;
    case Holds::BrokenLink: fs::create_symlink("nowhere.ttf", path); break;
    }
}

// What the working folder and the program's folder hold at the asset's path,
// and which of the two paths the game reads.
struct LookupCase {
    const char* what;
    Holds working;
    Holds program;
    bool programs; // the path beside the program, else the working folder's
};

void PrintTo(const LookupCase& lookup, std::ostream* out) { *out << lookup.what; }

class AssetLookup : public testing::TestWithParam<LookupCase> {};

} // namespace

TEST_P(AssetLookup, TheWorkingFolderFirstThenBesideTheProgram)
{
    const TemporaryFolder working;
    const TemporaryFolder program;
    lay(working.path, GetParam().working);
    lay(program.path, GetParam().program);

    const std::string found = assetPathBetween(working.path, program.path, font);

    EXPECT_EQ(found, GetParam().programs ? (program.path / font).string() : std::string(font));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetLookup,
    testing::Values(LookupCase{"only beside the program", Holds::Nothing, Holds::File, true},
                    LookupCase{"in both places", Holds::File, Holds::File, false},
                    LookupCase{"only in the working folder", Holds::File, Holds::Nothing, false},
                    // Found in neither: the failure names the path the design reads.
                    LookupCase{"nowhere", Holds::Nothing, Holds::Nothing, false},
                    // Something unusable in the working folder is still the one
                    // read, and reported; the program's copy does not hide it.
                    LookupCase{"a folder in the working folder", Holds::Folder, Holds::File, false},
                    LookupCase{"a link to nothing in the working folder", Holds::BrokenLink, Holds::File, true}),
    [](const testing::TestParamInfo<LookupCase>& info) { return caseName(info.param.what); });

TEST(AssetLookup, WithoutAProgramFolderOnlyTheWorkingFolderIsRead)
{
    const TemporaryFolder working;
    lay(working.path, Holds::Nothing);
    EXPECT_EQ(assetPathBetween(working.path, fs::path(), font), font);
}

// The folder the running program lies in: here, the test's own.
TEST(AssetLookup, TheProgramFolderHoldsTheRunningProgram)
{
    const fs::path folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_TRUE(fs::exists(folder / "files_tests")) << folder;
}
