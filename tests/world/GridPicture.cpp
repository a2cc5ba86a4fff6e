/*
 * Turns ASCII pictures into grids and grids back into pictures, with one legend serving both
 * directions. Tests build a world with gridFromPicture, let it change, and compare pictureOf with
 * the picture they expect; materialCounts and worldHash sum up a grid where a picture is too much
 * or too little.
 */
#include "GridPicture.h"

#include "GridInvariants.h"

#include <stdexcept>

namespace {

struct Entry {
    char symbol;
    Material material;
};
constexpr Entry legend[] = {
    {'.', Material::Empty}, {'d', Material::Dirt}, {'s', Material::Sand}, {'#', Material::Stone},
    {'p', Material::Plant}, {'w', Material::Water}, {'a', Material::Acid}, {'o', Material::Oil},
    {'f', Material::Fire},
};
} // namespace

char symbolOf(Material m)
{
    for (const Entry& e : legend)
        if (e.material == m)
            return e.symbol;
    // Reading a grid never fails: an unknown material shows as '?'. The other direction,
    // materialOf, throws instead, so that a typing slip in a picture stops the test.
    return '?';
}

Material materialOf(char symbol)
{
    for (const Entry& e : legend)
        if (e.symbol == symbol)
            return e.material;
    throw std::invalid_argument(std::string("unknown cell symbol ") + symbol);
}

void layPicture(ParticleGrid& grid, const Picture& rows, std::int32_t life)
{
    // The grid's size drives the loops and the rows are indexed unchecked, so a smaller picture
    // would be read past its end.
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x)
            grid.setParticle(Particle(materialOf(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]), x,
                                      y, 0, 0, life));
}

std::unique_ptr<ParticleGrid> gridFromPicture(const Picture& rows, std::int32_t life, std::uint32_t seed)
{
    // The first row alone sets the width, so all rows must be equally long. An empty picture
    // throws from at(0).
    auto grid = std::make_unique<ParticleGrid>(static_cast<std::int32_t>(rows.at(0).size()),
                                               static_cast<std::int32_t>(rows.size()), seed);
    // Generation has to be over before the picture is laid, or it could write over the cells.
    grid->waitForTerrain();
    layPicture(*grid, rows, life);
    return grid;
}

Picture pictureOf(const ParticleGrid& grid)
{
    Picture rows(static_cast<std::size_t>(grid.height), std::string(static_cast<std::size_t>(grid.width), ' '));
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = symbolOf(grid.getParticle(x, y)->material);
    return rows;
}

std::string printed(const Picture& rows)
{
    // The leading newline puts the first row on a line of its own in a failure message, so the
    // columns line up.
    std::string text = "\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

::testing::AssertionResult gridIsConsistent(const ParticleGrid& grid)
{
    const std::string wrong = gridInconsistency(grid);
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

std::map<Material, std::int32_t> materialCounts(const ParticleGrid& grid)
{
    std::map<Material, std::int32_t> counts;
    // A material with no cell has no entry in the map; indexing the result with it yields 0.
    for (std::int32_t slot : grid.cells())
        ++counts[grid.particles()[static_cast<std::size_t>(slot)].material];
    return counts;
}

std::uint64_t worldHash(const ParticleGrid& grid)
{
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    // Walks the cells, not the pool, so two worlds that look alike hash alike even if their
    // particles sit in different slots. Each mix depends on the hash so far, so the place of a
    // particle counts too.
    for (std::size_t cell = 0; cell < grid.cells().size(); ++cell) {
        const Particle& p = grid.particles()[static_cast<std::size_t>(grid.cells()[cell])];
        mix(static_cast<std::uint64_t>(p.material));
        mix(static_cast<std::uint32_t>(p.velX));
        mix(static_cast<std::uint32_t>(p.velY));
        mix(static_cast<std::uint32_t>(p.life));
    }
    return hash;
}
