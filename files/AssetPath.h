#pragma once

#include <filesystem>
#include <string>

// Where an asset file (a picture, the font, a shader, a sound) is read from,
// given its path under the game's folder ("Font/ModernAntiqua.ttf"). The
// working folder comes first, as the game has always read its files there;
// a file that is not there is looked for beside the program, so that the game
// started from any folder finds the files it was built or installed with.
// Found in neither place, the path stays the working folder's. Whatever
// reads the file names the path it was given when the file cannot be used.
std::string assetPath(const std::string& relativePath);

// The same choice between a working folder and a program folder of the
// caller's: relativePath itself when workingFolder holds it, else the path
// beside the program when programFolder holds it (an empty programFolder
// holds nothing), else relativePath.
std::string assetPathBetween(const std::filesystem::path& workingFolder, const std::filesystem::path& programFolder,
                             const std::string& relativePath);

// The folder of the running program, links resolved; empty when the system
// does not say.
std::filesystem::path programFolder();
