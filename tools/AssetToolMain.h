#pragma once

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

// The whole of an asset generator's main: writes everything under the folder
// given (the source tree's root by default, "."), and names the tool in the
// one line that says why it could not.
template <typename WriteAll>
int runAssetTool(const char* name, int argc, char* argv[], WriteAll writeAll)
{
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    try {
        writeAll(root);
    } catch (const std::exception& error) {
        std::cerr << name << ": " << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
