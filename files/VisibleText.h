#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// visibleText, below: text from a file, escaped where a terminal would act on
// it rather than show it. Standard library only, for every reader of files.

namespace visible_text_detail {

inline void appendHex(std::string& out, std::uint32_t value, int digits)
{
    constexpr std::string_view hexDigits = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(hexDigits[(value >> shift) & 0xFu]);
}

inline void appendByteEscape(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: out += "\\x"; appendHex(out, byte, 2);
    }
}

// The code points a terminal acts on rather than shows, beyond the bytes
// below 0x80: the C1 controls and the marks that reorder or break a line.
inline bool actsOnTheTerminal(std::uint32_t codePoint)
{
    return (codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x061C || codePoint == 0x200E ||
           codePoint == 0x200F || (codePoint >= 0x2028 && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// The length of the well-formed UTF-8 sequence of two or more bytes at the
// start of text and its code point; 0 when it is none.
inline std::size_t sequenceAt(std::string_view text, std::uint32_t& codePoint)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    return length;
}

} // namespace visible_text_detail

// Text that came from a file (a recording's version, a line of the settings,
// a save's name) as it may reach the terminal: whatever could move the
// cursor, change colours, break the line or turn the text around is shown as
// a visible escape, so that a shared file cannot write on the screen of the
// player who opens it. Ordinary text, accented letters and all, is left as
// it is.
//
//   line breaks and tabs     \n \r \t
//   other control bytes      \x1b, \x00, \x7f ...
//   bytes that are no UTF-8  \xff ...
//   C1 controls, the marks that turn text around, line and paragraph
//   separators               \u009b, \u202e, \u2028 ...
inline std::string visibleText(std::string_view text)
{
    using namespace visible_text_detail;
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(static_cast<char>(byte));
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = byte >= 0x80 ? sequenceAt(text, codePoint) : 0;
        if (length == 0) {
            appendByteEscape(out, byte);
            text.remove_prefix(1);
        } else if (actsOnTheTerminal(codePoint)) {
            out += "\\u";
            appendHex(out, codePoint, 4);
            text.remove_prefix(length);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}
