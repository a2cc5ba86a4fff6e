#pragma once

// What the settings writer promises for any text at all, checked by the
// settings fuzzer and, on the kept inputs, by the controls' tests: a change
// written into the text reads back as written, every line the change does
// not name stays where and as it was (a last line may gain its line break),
// writing the same change again changes nothing, and no problem the reader
// tells holds a control character.

#include "Settings.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings_round_trip {

// The changes applied to every text.
inline SettingsChanges changes()
{
    return {{"mute", "yes"}, {"volume", "7"}, {"window", "1024x768"}, {"key_jump", "Up, Space"}};
}

inline std::vector<std::string_view> lines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> all;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        all.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return all;
}

inline bool namesAChange(std::string_view line)
{
    for (const auto& [name, value] : changes())
        if (line.find(name) != std::string_view::npos)
            return true;
    return false;
}

// Nothing when text keeps every promise; else the first one broken.
inline std::optional<std::string> brokenPromise(std::string_view text)
{
    const std::string written = writeSettings(text, changes());
    const SettingsRead read = readSettings(written);
    const Settings& s = read.settings;
    if (!s.mute || s.volume != 7 || s.window != WindowSize{1024, 768} ||
        s.keys.of(Action::Jump) != std::vector<sf::Keyboard::Key>{sf::Keyboard::Up, sf::Keyboard::Space})
        return "the changes do not read back";
    const auto before = lines(text);
    const auto after = lines(written);
    if (after.size() < before.size())
        return "lines were lost";
    // A last line without its line break gets one, a carriage return
    // included where the file's lines end so.
    const bool lastUnbroken = !text.empty() && !text.ends_with('\n');
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool broken = lastUnbroken && i + 1 == before.size() && after[i] == std::string(before[i]) + "\r";
        if (after[i] != before[i] && !broken && !namesAChange(before[i]))
            return "line " + std::to_string(i + 1) + " changed, though it names no change";
    }
    if (writeSettings(written, changes()) != written)
        return "writing the same changes again changed the text";
    for (const std::string& problem : read.problems)
        for (char c : problem)
            if (c != '\t' && std::iscntrl(static_cast<unsigned char>(c)))
                return "a problem holds a control character";
    return std::nullopt;
}

} // namespace settings_round_trip
