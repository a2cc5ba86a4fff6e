// Every input the world's fuzzer once broke the world with, and the seeds it
// starts from, replayed in the ordinary build: each must leave the world whole.
#include "WorldOperations.h"

#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> inputsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            files.push_back(entry.path());
    return files;
}

struct InputFolder {
    const char* name;
    bool mayBeEmpty; // no crash found yet
};

class KeptFuzzInputs : public ::testing::TestWithParam<InputFolder> {
protected:
    void SetUp() override { sf::err().rdbuf(nullptr); } // the player finds no images here
};

TEST_P(KeptFuzzInputs, LeaveTheWorldWhole)
{
    const std::filesystem::path folder = std::filesystem::path(CINDERWELL_FUZZ_INPUTS) / GetParam().name;
    const auto files = inputsIn(folder);
    EXPECT_TRUE(GetParam().mayBeEmpty || !files.empty()) << folder;
    for (const auto& file : files) {
        const std::vector<std::uint8_t> bytes = bytesOf(file);
        EXPECT_EQ(playWorldOperations(bytes.data(), bytes.size()), "") << file.filename();
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, KeptFuzzInputs,
                         ::testing::Values(InputFolder{"corpus", false}, InputFolder{"regressions", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
