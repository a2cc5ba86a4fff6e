#pragma once

#include <ctime>
#include <string>
#include <string_view>

// A saved picture's name: `cinderwell-2026-12-15-104501.png` from the local
// time it was taken and its extension (".png", ".gif"). The copy number
// tells pictures taken in the same second apart: the first has none, the
// second ends in -2 (`cinderwell-2026-12-15-104501-2.png`), and so on.
std::string pictureName(const std::tm& taken, std::string_view extension, int copy = 1);

// This moment in local time, for pictureName.
std::tm localTimeNow();
