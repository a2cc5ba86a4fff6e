/*
 * Gives a test a uniquely named folder under the system's temporary directory and removes it with
 * everything in it when the object goes out of scope.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A fresh folder of the test's own, gone with it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the six X's in name's own buffer, so name holds the real path
        // afterwards.
        std::string name = (std::filesystem::temp_directory_path() / "cinderwell-test-XXXXXX").string();
        path = ::mkdtemp(name.data()) != nullptr ? std::filesystem::path(name) : std::filesystem::path();
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // A test may have taken its own rights to the folder away, which would stop the removal.
        // Errors go to ignored so that the destructor throws nothing.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path operator/(std::string_view name) const { return path / name; }

    static void write(const std::filesystem::path& file, std::string_view text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path path;
};
