// Saving and loading what the world step carries between steps.
#include "GeneratorState.h"
#include "WorldStep.h"

#include <string>

// Writes the band generators, the sweep generator and the per-row values, each list preceded by
// its length, and load takes them back in the same order, replacing the members only at the end.
void WorldStep::save(StateWriter& out) const
{
    out.u32(static_cast<std::uint32_t>(bandRngs.size()));
    for (const Mt19937& band : bandRngs)
        writeGenerator(out, band);
    writeGenerator(out, sweepRng);
    out.u32(static_cast<std::uint32_t>(actingInRow.size()));
    for (std::uint16_t acting : actingInRow)
        out.u16(acting);
}

bool WorldStep::load(StateReader& in)
{
    std::uint32_t bandCount = 0;
    if (!in.u32(bandCount))
        return false;
    // The loop below reads as many generators as this step already has, so a stream saved with 4
    // bands is refused by a step with 8.
    if (bandCount != bandRngs.size())
        return in.fail("the step has " + std::to_string(bandCount) + " bands, not " +
                       std::to_string(bandRngs.size()));
    // Read into locals so that a failed load leaves the step's own state as it was.
    std::vector<Mt19937> bandsLoaded(bandRngs.size());
    for (Mt19937& band : bandsLoaded)
        readGenerator(in, band);
    Mt19937 sweepLoaded;
    readGenerator(in, sweepLoaded);
    std::uint32_t rows = 0;
    if (!in.u32(rows))
        return false;
    if (rows != actingInRow.size())
        return in.fail("the step has " + std::to_string(rows) + " rows, not " + std::to_string(actingInRow.size()));
    std::vector<std::uint16_t> actingLoaded(actingInRow.size());
    for (std::uint16_t& acting : actingLoaded)
        in.u16(acting);
    // The generator and row reads above ignore their results, so this one check must pass before
    // anything is committed.
    if (!in.ok())
        return false;
    bandRngs = std::move(bandsLoaded);
    sweepRng = sweepLoaded;
    actingInRow = std::move(actingLoaded);
    return true;
}
