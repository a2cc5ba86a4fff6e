// Saving and loading the world (ParticleGrid::save and load).
#include "GeneratorState.h"
#include "MaterialRules.h"
#include "ParticleGrid.h"
#include "QuietCells.h"

#include <algorithm>
#include <string>

// The layout, all in cell order (row by row) and every per-cell value as one
// plane of its own, so that the compressor finds the planes' patterns:
//   width, height (i32)
//   tags, life bytes (one byte a cell each)
//   the materials no tag can tell (count, then cell and material each)
//   the lives no life byte can tell (count, then cell and life each)
//   step counts across, then down (a zigzag varint a cell each)
//   particle colours: red, green, blue, alpha planes
//   raster: each entry exclusive-or its particle's colour (zero but where
//           the beam marked it or a repaint is due), four planes
//   cell index: each cell's slot less the slot of the cell before (zigzag)
//   row marks (one byte a row)
//   terrain: readingA, fillingA, rowsUsed; the step's generator, the
//           terrain generators now and as the buffer being read began.

namespace {

constexpr std::uint8_t rowMarkBits = ParticleGrid::rowWrittenNow | ParticleGrid::rowWrittenEarlier;

void writeColorPlanes(StateWriter& out, const std::vector<Color>& colors)
{
    std::vector<std::uint8_t> plane(colors.size());
    for (auto channel : {&Color::r, &Color::g, &Color::b, &Color::a}) {
        for (std::size_t i = 0; i < colors.size(); ++i)
            plane[i] = colors[i].*channel;
        out.bytes(plane);
    }
}

bool readColorPlanes(StateReader& in, std::vector<Color>& colors)
{
    std::vector<std::uint8_t> plane(colors.size());
    for (auto channel : {&Color::r, &Color::g, &Color::b, &Color::a}) {
        if (!in.bytesInto(plane))
            return false;
        for (std::size_t i = 0; i < colors.size(); ++i)
            colors[i].*channel = plane[i];
    }
    return true;
}

Color exclusiveOr(Color a, Color b)
{
    return {static_cast<std::uint8_t>(a.r ^ b.r), static_cast<std::uint8_t>(a.g ^ b.g),
            static_cast<std::uint8_t>(a.b ^ b.b), static_cast<std::uint8_t>(a.a ^ b.a)};
}

// A cell and a value that its byte could not hold.
struct CellValue {
    std::uint32_t cell = 0;
    std::uint32_t value = 0;
};

void writeCellValues(StateWriter& out, const std::vector<CellValue>& values)
{
    out.u32(static_cast<std::uint32_t>(values.size()));
    for (const CellValue& entry : values) {
        out.u32(entry.cell);
        out.u32(entry.value);
    }
}

bool readCellValues(StateReader& in, std::vector<CellValue>& values)
{
    std::uint32_t count = 0;
    if (!in.count(count, 8))
        return false;
    values.resize(count);
    for (CellValue& entry : values) {
        in.u32(entry.cell);
        in.u32(entry.value);
    }
    return in.ok();
}

// The values of the cells whose byte says "see the list", taken in cell
// order: the list names exactly those cells, in that order.
class CellValueList {
public:
    explicit CellValueList(const std::vector<CellValue>& values) : values(values) {}
    bool next(std::size_t cell, std::uint32_t& value)
    {
        if (taken == values.size() || values[taken].cell != cell)
            return false;
        value = values[taken++].value;
        return true;
    }
    bool allTaken() const { return taken == values.size(); }

private:
    const std::vector<CellValue>& values;
    std::size_t taken = 0;
};

// What the loader has read before anything of the grid is changed.
struct LoadedCells {
    std::vector<std::uint8_t> tags;
    std::vector<std::uint8_t> lives;
    std::vector<CellValue> materials;
    std::vector<CellValue> longLives;
    std::vector<std::int32_t> velX;
    std::vector<std::int32_t> velY;
    std::vector<Color> colors;
    std::vector<Color> raster;
    std::vector<std::int32_t> slots;
    std::vector<std::uint8_t> rowMarks;
};

bool readSteps(StateReader& in, std::vector<std::int32_t>& steps)
{
    for (std::int32_t& step : steps)
        if (!in.zigzag32(step))
            return false;
    return true;
}

// The cell index must name every slot once.
bool readSlots(StateReader& in, std::vector<std::int32_t>& slots)
{
    std::vector<std::uint8_t> named(slots.size(), 0);
    std::int64_t previous = -1;
    for (std::int32_t& slot : slots) {
        std::int64_t step = 0;
        if (!in.zigzag(step))
            return false;
        const std::int64_t value = previous + step;
        if (step < -static_cast<std::int64_t>(slots.size()) || step > static_cast<std::int64_t>(slots.size()) ||
            value < 0 || value >= static_cast<std::int64_t>(slots.size()))
            return in.fail("the cell index names a slot outside the pool");
        if (named[static_cast<std::size_t>(value)] != 0)
            return in.fail("the cell index names slot " + std::to_string(value) + " twice");
        named[static_cast<std::size_t>(value)] = 1;
        slot = static_cast<std::int32_t>(value);
        previous = value;
    }
    return true;
}

bool readCells(StateReader& in, std::size_t count, std::size_t rows, LoadedCells& cells)
{
    cells.tags.resize(count);
    cells.lives.resize(count);
    cells.velX.resize(count);
    cells.velY.resize(count);
    cells.colors.resize(count);
    cells.raster.resize(count);
    cells.slots.resize(count);
    cells.rowMarks.resize(rows);
    return in.bytesInto(cells.tags) && in.bytesInto(cells.lives) && readCellValues(in, cells.materials) &&
           readCellValues(in, cells.longLives) && readSteps(in, cells.velX) && readSteps(in, cells.velY) &&
           readColorPlanes(in, cells.colors) && readColorPlanes(in, cells.raster) && readSlots(in, cells.slots) &&
           in.bytesInto(cells.rowMarks);
}

// A row the step would pass over whole (nothing written in or beside it)
// holds only quiet cells: the first row that does not, or -1.
std::int32_t rowPassedOverUnquiet(const LoadedCells& cells, std::int32_t width, std::int32_t height)
{
    const QuietCells quiet(cells.tags.data(), cells.lives.data(), width, height);
    auto written = [&](std::int32_t row) {
        return row >= 0 && row < height && cells.rowMarks[static_cast<std::size_t>(row)] != 0;
    };
    for (std::int32_t row = 0; row < height; ++row) {
        if (written(row - 1) || written(row) || written(row + 1))
            continue;
        for (std::int32_t column = 0; column < width; ++column) {
            const std::int32_t cell = row * width + column;
            if (!quiet.isQuiet(cells.tags[static_cast<std::size_t>(cell)], cell, column))
                return row;
        }
    }
    return -1;
}

} // namespace

void ParticleGrid::save(StateWriter& out)
{
    waitForTerrain();
    const auto count = static_cast<std::size_t>(cellCount());
    out.i32(width);
    out.i32(height);
    out.bytes(tagBytes);
    out.bytes(lifeBytes);
    std::vector<CellValue> materials;
    std::vector<CellValue> longLives;
    std::vector<Color> colors(count);
    std::vector<Color> rasterMarks(count);
    for (std::size_t cell = 0; cell < count; ++cell) {
        const Particle& p = pool[static_cast<std::size_t>(cellSlots[cell])];
        if ((tagBytes[cell] & tagMaterialBits) == unknownMaterialTag)
            materials.push_back({static_cast<std::uint32_t>(cell), static_cast<std::uint32_t>(p.material)});
        if (lifeBytes[cell] == lifeUnknown)
            longLives.push_back({static_cast<std::uint32_t>(cell), static_cast<std::uint32_t>(p.life)});
        colors[cell] = p.color;
        rasterMarks[cell] = exclusiveOr(raster[cell], p.color);
    }
    writeCellValues(out, materials);
    writeCellValues(out, longLives);
    for (std::size_t cell = 0; cell < count; ++cell)
        out.zigzag(pool[static_cast<std::size_t>(cellSlots[cell])].velX);
    for (std::size_t cell = 0; cell < count; ++cell)
        out.zigzag(pool[static_cast<std::size_t>(cellSlots[cell])].velY);
    writeColorPlanes(out, colors);
    writeColorPlanes(out, rasterMarks);
    std::int64_t previous = -1;
    for (const std::int32_t slot : cellSlots) {
        out.zigzag(slot - previous);
        previous = slot;
    }
    out.bytes(rowMarks);
    out.boolean(readingA);
    out.boolean(fillingA);
    out.i32(rowsUsed);
    writeGenerator(out, rng);
    writeGenerator(out, terrainRng);
    writeGenerator(out, terrainShadeRng);
    const TerrainStart& reading = readingA ? startOfA : startOfB;
    writeGenerator(out, reading.layout);
    writeGenerator(out, reading.shades);
}

bool ParticleGrid::load(StateReader& in)
{
    waitForTerrain();
    std::int32_t savedWidth = 0;
    std::int32_t savedHeight = 0;
    in.i32(savedWidth);
    if (!in.i32(savedHeight))
        return false;
    if (savedWidth != width || savedHeight != height)
        return in.fail("the world is " + std::to_string(savedWidth) + " x " + std::to_string(savedHeight) +
                       " cells, not " + std::to_string(width) + " x " + std::to_string(height));
    const auto count = static_cast<std::size_t>(cellCount());
    LoadedCells cells;
    if (!readCells(in, count, static_cast<std::size_t>(height), cells))
        return false;
    bool savedReadingA = true;
    bool savedFillingA = true;
    std::int32_t savedRowsUsed = 0;
    Mt19937 savedRng;
    TerrainStart now;
    TerrainStart reading;
    in.boolean(savedReadingA);
    in.boolean(savedFillingA);
    in.i32(savedRowsUsed);
    readGenerator(in, savedRng);
    readGenerator(in, now.layout);
    readGenerator(in, now.shades);
    readGenerator(in, reading.layout);
    if (!readGenerator(in, reading.shades))
        return false;
    // The generator fills the buffer it last switched away from.
    if (savedFillingA != savedReadingA)
        return in.fail("the terrain buffers are out of turn");
    if (savedRowsUsed < 0 || savedRowsUsed >= height)
        return in.fail("the terrain has used " + std::to_string(savedRowsUsed) + " rows of " +
                       std::to_string(height));
    for (std::uint8_t mark : cells.rowMarks)
        if ((mark & ~rowMarkBits) != 0)
            return in.fail("a row mark is " + std::to_string(mark));

    // Every record as its cell's bytes tell it; the bytes must tell it truly.
    CellValueList materials(cells.materials);
    CellValueList longLives(cells.longLives);
    const std::uint8_t firstMark = cells.tags.empty() ? 0 : cells.tags[0] & tagMarkBit;
    std::vector<Particle> records(pool);
    for (std::size_t cell = 0; cell < count; ++cell) {
        const std::uint8_t tag = cells.tags[cell];
        Particle& p = records[static_cast<std::size_t>(cells.slots[cell])];
        std::uint32_t value = tag & tagMaterialBits;
        if (value > unknownMaterialTag)
            return in.fail("the tag of cell " + std::to_string(cell) + " names no material");
        if (value == unknownMaterialTag &&
            (!materials.next(cell, value) || value <= static_cast<std::uint32_t>(Material::Fire)))
            return in.fail("the material of cell " + std::to_string(cell) + " is not told");
        p.material = static_cast<Material>(value);
        std::uint32_t life = cells.lives[cell];
        if (life == lifeUnknown && (!longLives.next(cell, life) || lifeByte(static_cast<std::int32_t>(life)) != lifeUnknown))
            return in.fail("the life of cell " + std::to_string(cell) + " is not told");
        p.life = static_cast<std::int32_t>(life);
        p.x = static_cast<std::int32_t>(cell % static_cast<std::size_t>(width));
        p.y = static_cast<std::int32_t>(cell / static_cast<std::size_t>(width));
        p.velX = cells.velX[cell];
        p.velY = cells.velY[cell];
        p.color = cells.colors[cell];
        const bool resting = p.velX == 0 && p.velY == 0;
        if (((tag & tagSettledBit) != 0) != isSettled(p) || ((tag & tagRestingBit) != 0) != resting ||
            (tag & tagMarkBit) != firstMark)
            return in.fail("the tag of cell " + std::to_string(cell) + " does not tell its particle");
        // Only a cell due for a repaint may show other than its particle.
        if ((tag & tagStaleBit) == 0 && !(cells.raster[cell] == Color{}))
            return in.fail("the raster of cell " + std::to_string(cell) + " is not its particle's colour");
        cells.raster[cell] = exclusiveOr(cells.raster[cell], p.color);
    }
    if (!materials.allTaken() || !longLives.allTaken())
        return in.fail("a material or a life is told for a cell that needs none");
    if (const std::int32_t row = rowPassedOverUnquiet(cells, width, height); row >= 0)
        return in.fail("row " + std::to_string(row) + " would be passed over with cells in it that act");

    // The arrays stay where they are: the step and the renderer hold them.
    std::copy(records.begin(), records.end(), pool.begin());
    std::copy(cells.slots.begin(), cells.slots.end(), cellSlots.begin());
    std::copy(cells.tags.begin(), cells.tags.end(), tagBytes.begin());
    std::copy(cells.lives.begin(), cells.lives.end(), lifeBytes.begin());
    std::copy(cells.raster.begin(), cells.raster.end(), raster.begin());
    std::copy(cells.rowMarks.begin(), cells.rowMarks.end(), rowMarks.begin());
    rng = savedRng;
    readingA = savedReadingA;
    rowsUsed = savedRowsUsed;
    terrainRng = reading.layout;
    terrainShadeRng = reading.shades;
    remakeTerrain();
    if (terrainRng != now.layout || terrainShadeRng != now.shades)
        return in.fail("the terrain does not come out as it was saved");
    return true;
}

void ParticleGrid::remakeTerrain()
{
    fillingA = readingA;
    for (int buffer = 0; buffer < 2; ++buffer) {
        (fillingA ? startOfA : startOfB) = {terrainRng, terrainShadeRng};
        generateTerrain(this);
    }
}
