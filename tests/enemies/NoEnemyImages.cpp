// The enemy images are read once, by the first enemy built, from the working
// directory. Were they found there, making their textures would need a
// graphics context, which these tests have none of. So before any test runs
// the images are looked for once from an empty folder: none are found, every
// later enemy finds the reading done, and the tests run the same from any
// folder, the source tree (which has Graphics/) included.
#include "DrillEnemy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class NoEnemyImages : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::filesystem::path here = std::filesystem::current_path();
        const std::filesystem::path empty =
            std::filesystem::temp_directory_path() / ("cinderwell-no-images-" + std::to_string(::getpid()));
        std::filesystem::create_directories(empty);
        std::filesystem::current_path(empty);
        DrillEnemy::loadTextures();
        std::filesystem::current_path(here);
        std::filesystem::remove(empty);
    }
};

[[maybe_unused]] ::testing::Environment* const noEnemyImages =
    ::testing::AddGlobalTestEnvironment(new NoEnemyImages);

} // namespace
