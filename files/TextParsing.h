#pragma once

#include <charconv>
#include <optional>
#include <string_view>

// The small pieces of reading text that the command line, the settings file
// and the key bindings share.

// The text without the blanks (spaces, tabs, a carriage return) at its ends.
inline std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole text as a number from least to most, or nothing: no sign where
// the type has none, nothing before or after the digits.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, Number least, Number most)
{
    Number value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < least || value > most)
        return std::nullopt;
    return value;
}
