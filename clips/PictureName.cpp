/*
 * Builds a picture's file name from a broken-down time, and reads the clock to supply one.
 */
#include "PictureName.h"

#include <array>
#include <cstdio>

std::string pictureName(const std::tm& taken, std::string_view extension, int copy)
{
    std::array<char, 64> stamp{};
    // tm counts years from 1900 and months from 0: 126 and 11 give 2026-12.
    std::snprintf(stamp.data(), stamp.size(), "cinderwell-%04d-%02d-%02d-%02d%02d%02d", taken.tm_year + 1900,
                  taken.tm_mon + 1, taken.tm_mday, taken.tm_hour, taken.tm_min, taken.tm_sec);
    std::string name = stamp.data();
    if (copy > 1) {
        name += '-';
        name += std::to_string(copy);
    }
    name += extension;
    return name;
}

std::tm localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
