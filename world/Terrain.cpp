// Terrain: the first fill of the world, scrolling, and the background
// generation of the two terrain buffers that feed new rows in at the bottom.
#include "ParticleGrid.h"

#include <algorithm>

namespace {

constexpr IntRange walkStepDist{-1, 1};
constexpr std::int32_t dirtBandRows = 25;
constexpr std::int32_t openSkyRows = 50;

} // namespace

void ParticleGrid::initialize()
{
    for (std::int32_t y = std::max(0, height - dirtBandRows); y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            setParticle(Particle(Material::Dirt, x, y, 0, 0, 100));
    // The band moves up under the open sky; generated rows fill in below it.
    // A world with no room below the sky and the band keeps its band at the
    // bottom and shows no generated rows.
    const std::int32_t generatedRows = height - dirtBandRows - openSkyRows;
    if (generatedRows > 0)
        scroll(generatedRows);
    updateColors(); // the first frame shows the world as filled
}

void ParticleGrid::scroll(std::int32_t n)
{
    // The main loop scrolls by 1 .. height - 1 rows. A count outside that must
    // still stay inside the rows: none moves nothing, and more than the world
    // holds replaces every row.
    if (n < 1)
        return;
    n = std::min(n, height);
    noteEveryRowWritten(); // every row moves
    const auto rowLength = static_cast<std::ptrdiff_t>(width);
    for (std::int32_t r = 0; r < height - n; ++r) {
        // Every per-cell array moves up together.
        auto moveRowUp = [&](auto& perCell) {
            auto row = perCell.begin() + r * rowLength;
            std::swap_ranges(row, row + rowLength, row + n * rowLength);
        };
        moveRowUp(cellSlots);
        moveRowUp(tagBytes);
        moveRowUp(lifeBytes);
        moveRowUp(raster);
    }
    for (std::int32_t r = 0; r < height - n; ++r)
        for (std::int32_t x = 0; x < width; ++x) {
            Particle& p = recordAt(x, r);
            p.x = x;
            p.y = r;
        }

    std::int32_t worldRow = height - n;
    if (n + rowsUsed >= height) {
        // This scroll uses the current buffer up: take the rest of it, then
        // switch to the other one and have the generator refill this one.
        const std::vector<Particle>& oldSource = readingA ? terrainA : terrainB;
        while (rowsUsed < height)
            copyTerrainRow(oldSource, rowsUsed++, worldRow++);
        waitForTerrain();
        startTerrain();
        readingA = !readingA;
        rowsUsed = 0;
    }
    const std::vector<Particle>& source = readingA ? terrainA : terrainB;
    while (worldRow < height)
        copyTerrainRow(source, rowsUsed++, worldRow++);
}

void ParticleGrid::copyTerrainRow(const std::vector<Particle>& source, std::int32_t sourceRow,
                                  std::int32_t worldRow)
{
    for (std::int32_t x = 0; x < width; ++x) {
        Particle& target = recordAt(x, worldRow);
        target = source[static_cast<std::size_t>(indexOf(x, sourceRow))];
        target.x = x;
        target.y = worldRow;
        // Painted at once: the frame of this pass shows the new row, not the
        // colours of the row that left the top.
        const std::size_t cell = arrays().refreshTag(target, false);
        raster[cell] = target.color;
        tagBytes[cell] &= static_cast<std::uint8_t>(~tagStaleBit);
    }
}

void ParticleGrid::generateTerrain(ParticleGrid* grid)
{
    std::vector<Particle>& buffer = grid->fillingA ? grid->terrainA : grid->terrainB;
    grid->fillingA = !grid->fillingA;
    Mt19937& rng = grid->terrainRng;
    const DirtShadesFrom shades(grid->terrainShadeRng);

    // Ground: dirt everywhere, column by column.
    for (std::int32_t x = 0; x < grid->width; ++x)
        for (std::int32_t y = 0; y < grid->height; ++y) {
            const std::int32_t life = grid->lifeDist(rng);
            buffer[static_cast<std::size_t>(grid->indexOf(x, y))] = Particle(Material::Dirt, x, y, 0, 0, life);
        }

    auto drawBlobs = [&](Material m, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t budget = grid->blobSizeDist(rng);
            const std::int32_t y = grid->yDist(rng);
            const std::int32_t x = grid->xDist(rng);
            grid->fillBlob(buffer, x, y, m, budget);
        }
    };
    auto drawVeins = [&](Material m, std::int32_t count, IntRange lengthDist) {
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t length = lengthDist(rng);
            const std::int32_t y = grid->yDist(rng);
            const std::int32_t x = grid->xDist(rng);
            grid->randomWalk(buffer, x, y, m, length);
        }
    };
    auto laidThisTime = [&](Material m) { return grid->veinOdds[static_cast<std::size_t>(m)](rng) <= 9; };

    drawBlobs(Material::Empty, grid->caveCountDist(rng)); // caves
    for (Material m : {Material::Water, Material::Acid, Material::Oil})
        if (laidThisTime(m))
            drawBlobs(m, grid->veinCountDist(rng)); // pools
    for (Material m : {Material::Stone, Material::Plant})
        if (laidThisTime(m))
            drawVeins(m, grid->veinCountDist(rng), grid->walkLengthDist);
    drawVeins(Material::Sand, grid->veinCountDist(rng), grid->sandWalkLengthDist); // always some sand
}

// Depth-first flood fill limited by distance: right, down, left, up.
void ParticleGrid::fillBlob(std::vector<Particle>& buffer, std::int32_t x, std::int32_t y, Material m,
                            std::int32_t budget)
{
    if (budget <= 0 || !contains(x, y))
        return;
    Particle& cell = buffer[static_cast<std::size_t>(indexOf(x, y))];
    if (cell.material == m)
        return;
    cell = Particle(m, x, y, 0, 0, lifeDist(terrainRng));
    fillBlob(buffer, x + 1, y, m, budget - 1);
    fillBlob(buffer, x, y + 1, m, budget - 1);
    fillBlob(buffer, x - 1, y, m, budget - 1);
    fillBlob(buffer, x, y - 1, m, budget - 1);
}

// A vein: a walk of single steps to any of the eight neighbours (or none).
void ParticleGrid::randomWalk(std::vector<Particle>& buffer, std::int32_t x, std::int32_t y, Material m,
                              std::int32_t steps)
{
    for (; steps > 0 && contains(x, y); --steps) {
        buffer[static_cast<std::size_t>(indexOf(x, y))] = Particle(m, x, y, 0, 0, lifeDist(terrainRng));
        const std::int32_t dy = walkStepDist(terrainRng);
        const std::int32_t dx = walkStepDist(terrainRng);
        x += dx;
        y += dy;
    }
}
