#pragma once

#include <cstdint>
#include <cstring>

// The step's sweep, the raster pass and the settling of touched cells each
// look for the few cells whose tag asks for them. This tells, a word at a
// time, how many tags from `tags` (of `left` still to go) can be passed at
// once because every one has its `bits` as in `wanted`: 32, 8, or 0 when the
// next tag may need a look.
inline std::int64_t passableTags(const std::uint8_t* tags, std::int64_t left, std::uint8_t bits, std::uint8_t wanted)
{
    constexpr std::uint64_t eachByte = 0x0101010101010101ull;
    const std::uint64_t mask = eachByte * bits;
    const std::uint64_t want = eachByte * static_cast<std::uint8_t>(wanted & bits);
    if (left >= 32) {
        std::uint64_t words[4];
        std::memcpy(words, tags, sizeof words);
        if ((((words[0] ^ want) | (words[1] ^ want) | (words[2] ^ want) | (words[3] ^ want)) & mask) == 0)
            return 32;
    }
    if (left >= 8) {
        std::uint64_t word;
        std::memcpy(&word, tags, sizeof word);
        if (((word ^ want) & mask) == 0)
            return 8;
    }
    return 0;
}
