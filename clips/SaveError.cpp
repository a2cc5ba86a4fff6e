#include "SaveError.h"

#include <array>
#include <cstdio>

namespace {

void escape(std::string& shown, unsigned char byte)
{
    std::array<char, 5> escaped{};
    std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
    shown += escaped.data();
}

// The length of the UTF-8 sequence starting at text[at], when it is whole
// and well formed and not a control character (C1 included); else 0.
std::size_t printableSequence(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    std::uint32_t point = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = point << 6 | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool wellFormed = point >= least[length] && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
    const bool control = point >= 0x80 && point <= 0x9F;
    return wellFormed && !control ? length : 0;
}

} // namespace

std::string printable(std::string_view text)
{
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = printableSequence(text, at);
        if (length == 0) {
            escape(shown, static_cast<unsigned char>(text[at]));
            ++at;
        } else {
            shown.append(text.substr(at, length));
            at += length;
        }
    }
    return shown;
}

std::string cannotSave(const std::filesystem::path& path, std::string_view reason)
{
    return "Cannot save " + printable(path.string()) + ": " + printable(reason);
}
