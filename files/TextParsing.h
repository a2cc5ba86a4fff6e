#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The small pieces of reading text that the command line, the settings file
// and the key and pad bindings share.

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

// The same letters, whatever their case: names in the settings file are
// read so.
inline bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A list of names parted by commas, blanks around each, turned into items by
// named (a name to std::optional<Item>); an item named twice is kept once.
// Nothing when a name is no item's, which goes to unknownName if given.
template <typename Item, typename Named>
std::optional<std::vector<Item>> namedList(std::string_view text, Named named, std::string* unknownName)
{
    std::vector<Item> items;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view name = trimmed(text.substr(0, comma));
        const std::optional<Item> item = named(name);
        if (!item) {
            if (unknownName != nullptr)
                *unknownName = std::string(name);
            return std::nullopt;
        }
        if (std::find(items.begin(), items.end(), *item) == items.end())
            items.push_back(*item);
        if (comma == std::string_view::npos)
            return items;
        text.remove_prefix(comma + 1);
    }
}

// The items' names, parted by ", ", as namedList reads them.
template <typename Item, typename NameOf>
std::string listText(const std::vector<Item>& items, NameOf nameOf)
{
    std::string text;
    for (const Item& item : items) {
        if (!text.empty())
            text += ", ";
        text += nameOf(item);
    }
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
