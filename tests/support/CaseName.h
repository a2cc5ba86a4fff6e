#pragma once

#include <algorithm>
#include <cctype>
#include <string>

// A case's words as the name of its test: every character that may not
// stand in a test's name becomes an underscore.
inline std::string caseName(std::string words)
{
    std::replace_if(words.begin(), words.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                    '_');
    return words;
}
