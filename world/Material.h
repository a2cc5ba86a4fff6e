#pragma once

#include <cstdint>

// What a cell of the world is made of. Stored as 32 bits; values above Fire
// never occur in the world but are tolerated (they have no behaviour).
enum class Material : std::uint32_t {
    Empty = 0,
    Dirt = 1,
    Sand = 2,
    Stone = 3,
    Plant = 4,
    Water = 5,
    Acid = 6,
    Oil = 7,
    Fire = 8,
};

inline bool isLiquid(Material m)
{
    return m == Material::Water || m == Material::Acid || m == Material::Oil;
}
