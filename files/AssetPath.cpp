#include "AssetPath.h"

#include <system_error>

namespace {

// Anything at the path counts, an unusable file too: the player then hears
// about that file rather than silently getting another. A link that leads
// nowhere, or a folder that may not be searched, holds nothing.
bool holds(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

std::string assetPathBetween(const std::filesystem::path& workingFolder, const std::filesystem::path& programFolder,
                             const std::string& relativePath)
{
    if (holds(workingFolder / relativePath))
        return relativePath;
    if (!programFolder.empty() && holds(programFolder / relativePath))
        return (programFolder / relativePath).string();
    return relativePath;
}

std::filesystem::path programFolder()
{
    // Asked once: the answer cannot change while the program runs.
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::path() : program.parent_path();
    }();
    return folder;
}

std::string assetPath(const std::string& relativePath)
{
    return assetPathBetween(".", programFolder(), relativePath);
}
