#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// The step's sweep, the raster pass and the settling of touched cells each
// look for the few cells whose tag asks for them. This tells, a word at a
// time, how many tags from `tags` (of `left` still to go, up to 32 of them)
// can be passed at once because every one has its `bits` as in `wanted`: 0
// when the first tag may need a look. Fewer than eight tags left are looked
// at one by one.
inline std::int64_t passableTags(const std::uint8_t* tags, std::int64_t left, std::uint8_t bits, std::uint8_t wanted)
{
    constexpr std::uint64_t eachByte = 0x0101010101010101ull;
    constexpr std::int64_t wordsAtMost = 4;
    const std::uint64_t mask = eachByte * bits;
    const std::uint64_t want = eachByte * static_cast<std::uint8_t>(wanted & bits);
    std::int64_t passed = 0;
    for (std::int64_t word = 0; word < wordsAtMost && left - passed >= 8; ++word) {
        std::uint64_t eight;
        std::memcpy(&eight, tags + passed, sizeof eight);
        // A byte whose bits differ stops the stretch: the first of them in
        // memory is the lowest byte of the word on a little-endian machine.
        if (const std::uint64_t differs = (eight ^ want) & mask) {
            const int bitsBefore =
                std::endian::native == std::endian::little ? std::countr_zero(differs) : std::countl_zero(differs);
            return passed + bitsBefore / 8;
        }
        passed += 8;
    }
    return passed;
}

// The first of the tags from `first` up to `end` whose `bits` are not as in
// `wanted`, or `end` when there is none: the next cell that asks for a look.
inline std::int64_t nextTagToLookAt(const std::uint8_t* tags, std::int64_t first, std::int64_t end,
                                    std::uint8_t bits, std::uint8_t wanted)
{
    std::int64_t cell = first;
    while (cell < end) {
        if (const std::int64_t passed = passableTags(tags + cell, end - cell, bits, wanted)) {
            cell += passed;
            continue;
        }
        if ((tags[cell] & bits) != (wanted & bits))
            return cell;
        ++cell;
    }
    return end;
}
