#include "SaveError.h"

#include <array>
#include <cstdio>

std::string printable(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            std::array<char, 5> escape{};
            std::snprintf(escape.data(), escape.size(), "\\x%02X", byte);
            shown += escape.data();
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string cannotSave(const std::filesystem::path& path, std::string_view reason)
{
    return "Cannot save " + printable(path.string()) + ": " + printable(reason);
}
