#pragma once

#include "MaterialRules.h"
#include "ParticleGrid.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Which cells the step can pass without reading a record, because their
// update would change nothing but the draws of a generator: holes, dirt at
// rest that holds or has nowhere to fall, plant at rest with no water beside
// it, and settled sand or liquid with nowhere to go, the commonest cells of
// all, told from the cell bytes alone. Each cell is asked on its own
// (isQuiet) or sixteen in a row at once (look), with the same answer.
class QuietCells {
public:
    QuietCells(const std::uint8_t* tags, const std::uint8_t* life, std::int32_t width, std::int32_t height)
        : tags(tags), life(life), width(width), count(width * height), height(height)
    {
    }

    bool isQuiet(std::uint8_t tag, std::int32_t cell, std::int32_t column) const;

    static constexpr std::int32_t lanes = 16;
    // Sixteen cells can be looked at together wherever every neighbour they
    // read is inside the grid in a known direction: not in the top or bottom
    // row, and not past the row's end.
    bool canLookAtSixteen(std::int32_t row, std::int32_t column) const
    {
        return row > 0 && row + 1 < height && column + lanes <= width;
    }
    // Bit k of `waiting` is set when cell + k is not done yet in this step
    // (its mark is not `done`). `firstActing` is the first lane that waits and
    // is not quiet, or `lanes` when there is none: what lies beyond it is not
    // asked, since its update may change that.
    struct Sixteen {
        std::uint32_t waiting;
        std::int32_t firstActing;
    };
    Sixteen look(std::int32_t cell, std::int32_t column, std::uint8_t done) const;
    // Bit k is set when cell + k is neither a hole, nor dirt or plant at
    // rest, nor settled: it acts whatever its neighbours, if not done yet.
    // Told from the tags alone, so it may be asked of any sixteen cells in a
    // row.
    std::uint32_t surelyActing(std::int32_t cell) const;
    // Those, and the holes beside or below one of them, into which they may
    // move: the cells whose records an update is likely to touch.
    std::uint32_t likelyTouched(std::int32_t cell, bool hasRowAbove) const;
    // Flips the step mark of sixteenTags[k] for each bit k of `which`; the
    // only write here, made by the step to the cells it found quiet.
    static void flipMarks(std::uint8_t* sixteenTags, std::uint32_t which);

    // Whether a mover that can be boxed in (dirt, sand, stone, water, oil)
    // gives way to an occupant, lane by lane, as givesWayTo has it (both as
    // material tags).
    using ByteLanes = std::uint8_t __attribute__((vector_size(lanes)));
    static ByteLanes givesWay(ByteLanes mover, ByteLanes occupant);

private:
    static constexpr std::uint8_t dirtTag = static_cast<std::uint8_t>(Material::Dirt);
    static constexpr std::uint8_t plantTag = static_cast<std::uint8_t>(Material::Plant);
    static constexpr std::int32_t supportNeeded = 100;

    bool hasGroundBelow(std::int32_t cell) const;
    bool isHeldBySides(std::int32_t cell, std::int32_t column) const;
    bool isBoxedIn(std::uint8_t tag, std::int32_t cell, std::int32_t column) const;
    bool touchesWater(std::int32_t cell, std::int32_t column) const;

    ByteLanes loadTags(std::int32_t cell) const;
    ByteLanes loadLife(std::int32_t cell) const;
    ByteLanes isHeldBySidesLanes(std::int32_t cell, ByteLanes hasLeft, ByteLanes hasRight) const;
    static std::uint32_t bitsOf(ByteLanes lanesSet);
    static ByteLanes addSaturating(ByteLanes a, ByteLanes b);
    static ByteLanes atLeast(ByteLanes value, std::uint8_t least);
    static ByteLanes isAtRest(ByteLanes tag, std::uint8_t material);
    static ByteLanes isRestingDirt(ByteLanes tag);
    static ByteLanes isSettled(ByteLanes tag);
    static ByteLanes isRestingPlant(ByteLanes tag);
    static ByteLanes mayBeQuiet(ByteLanes tag);

    const std::uint8_t* tags;
    const std::uint8_t* life;
    std::int32_t width;
    std::int32_t count;
    std::int32_t height;
};

// Everything below is inline: the step asks it for every cell of the world.

inline bool QuietCells::isQuiet(std::uint8_t tag, std::int32_t cell, std::int32_t column) const
{
    const std::uint8_t material = tag & ParticleGrid::tagMaterialBits;
    if (material == static_cast<std::uint8_t>(Material::Empty))
        return true;
    const bool resting = (tag & ParticleGrid::tagRestingBit) != 0;
    if (material == dirtTag && resting)
        return hasGroundBelow(cell) || isHeldBySides(cell, column) || isBoxedIn(tag, cell, column);
    if (material == plantTag && resting)
        return !touchesWater(cell, column);
    return (tag & ParticleGrid::tagSettledBit) != 0 && isBoxedIn(tag, cell, column);
}

// Water right of, left of, above or below the cell: a plant there drinks it.
inline bool QuietCells::touchesWater(std::int32_t cell, std::int32_t column) const
{
    auto isWater = [&](std::int32_t neighbour) {
        return (tags[neighbour] & ParticleGrid::tagMaterialBits) == static_cast<std::uint8_t>(Material::Water);
    };
    return (column + 1 < width && isWater(cell + 1)) || (column > 0 && isWater(cell - 1)) ||
           (cell >= width && isWater(cell - width)) || (cell + width < count && isWater(cell + width));
}

// Dirt or the floor under the cell, as the tags tell it.
inline bool QuietCells::hasGroundBelow(std::int32_t cell) const
{
    const std::int32_t below = cell + width;
    return below >= count || (tags[below] & ParticleGrid::tagMaterialBits) == dirtTag;
}

// The lives of the dirt right of, left of and above the cell add up to what
// holds dirt in place. False when they do not, or when a life does not fit
// its byte: then the dirt's own rule decides.
inline bool QuietCells::isHeldBySides(std::int32_t cell, std::int32_t column) const
{
    std::int32_t support = 0;
    bool exact = true;
    auto add = [&](std::int32_t neighbour) {
        if ((tags[neighbour] & ParticleGrid::tagMaterialBits) != dirtTag)
            return;
        exact = exact && life[neighbour] != ParticleGrid::lifeUnknown;
        support += life[neighbour];
    };
    if (column + 1 < width)
        add(cell + 1);
    if (column > 0)
        add(cell - 1);
    if (cell >= width)
        add(cell - width);
    return exact && support >= supportNeeded;
}

// Neither the cell left of it, nor the one right of it, nor the one below
// gives way to the particle in cell; the edges of the world never do.
inline bool QuietCells::isBoxedIn(std::uint8_t tag, std::int32_t cell, std::int32_t column) const
{
    const std::uint16_t takes = occupantsTaken[tag & ParticleGrid::tagMaterialBits];
    auto givesWayAt = [&](std::int32_t neighbour) {
        return ((takes >> (tags[neighbour] & ParticleGrid::tagMaterialBits)) & 1u) != 0;
    };
    return (column == 0 || !givesWayAt(cell - 1)) && (column + 1 == width || !givesWayAt(cell + 1)) &&
           (cell + width >= count || !givesWayAt(cell + width));
}

inline QuietCells::ByteLanes QuietCells::loadTags(std::int32_t cell) const
{
    ByteLanes loaded;
    std::memcpy(&loaded, tags + cell, sizeof loaded);
    return loaded;
}

inline QuietCells::ByteLanes QuietCells::loadLife(std::int32_t cell) const
{
    ByteLanes loaded;
    std::memcpy(&loaded, life + cell, sizeof loaded);
    return loaded;
}

// Only dirt, sand, stone, water and oil are ever asked: dirt, sand and stone
// sink through holes and every liquid, water through holes and oil, oil
// through holes alone.
inline QuietCells::ByteLanes QuietCells::givesWay(ByteLanes mover, ByteLanes occupant)
{
    using M = Material;
    auto is = [](ByteLanes lanesOf, M m) { return std::bit_cast<ByteLanes>(lanesOf == static_cast<std::uint8_t>(m)); };
    const ByteLanes sinksThroughLiquids = std::bit_cast<ByteLanes>(mover < static_cast<std::uint8_t>(M::Plant));
    const ByteLanes sinksThroughOil = ~is(mover, M::Oil);
    return is(occupant, M::Empty) | (is(occupant, M::Oil) & sinksThroughOil) |
           ((is(occupant, M::Water) | is(occupant, M::Acid)) & sinksThroughLiquids);
}

// The lanes' version of isHeldBySides. The sum only needs to tell whether it
// reaches 100, so it is added up saturating at 255, which keeps it within a
// byte; a dirt neighbour whose life does not fit its byte never holds.
inline QuietCells::ByteLanes QuietCells::isHeldBySidesLanes(std::int32_t cell, ByteLanes hasLeft,
                                                            ByteLanes hasRight) const
{
    ByteLanes support{};
    ByteLanes unknown{};
    auto add = [&](std::int32_t neighbour, ByteLanes present) {
        const ByteLanes neighbourMaterial = loadTags(neighbour) & ParticleGrid::tagMaterialBits;
        const ByteLanes dirt = std::bit_cast<ByteLanes>(neighbourMaterial == dirtTag) & present;
        const ByteLanes lives = loadLife(neighbour) & dirt;
        support = addSaturating(support, lives);
        unknown |= std::bit_cast<ByteLanes>(lives == ParticleGrid::lifeUnknown);
    };
    add(cell + 1, hasRight);
    add(cell - 1, hasLeft);
    add(cell - width, ~ByteLanes{});
    return atLeast(support, supportNeeded) & ~unknown;
}

inline QuietCells::ByteLanes QuietCells::addSaturating(ByteLanes a, ByteLanes b)
{
#if defined(__SSE2__)
    return std::bit_cast<ByteLanes>(_mm_adds_epu8(std::bit_cast<__m128i>(a), std::bit_cast<__m128i>(b)));
#else
    const ByteLanes sum = a + b;
    return sum | std::bit_cast<ByteLanes>(sum < a); // a lane that wrapped round is full
#endif
}

inline QuietCells::ByteLanes QuietCells::atLeast(ByteLanes value, std::uint8_t least)
{
#if defined(__SSE2__)
    const __m128i lanesOfLeast = _mm_set1_epi8(static_cast<char>(least));
    const __m128i asWide = std::bit_cast<__m128i>(value);
    return std::bit_cast<ByteLanes>(_mm_cmpeq_epi8(_mm_max_epu8(asWide, lanesOfLeast), asWide));
#else
    return std::bit_cast<ByteLanes>(value >= ByteLanes{} + least);
#endif
}

inline std::uint32_t QuietCells::bitsOf(ByteLanes lanesSet)
{
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_epi8(std::bit_cast<__m128i>(lanesSet)));
#else
    // Each lane is 0 or 0xFF: weigh lane k by bit k of its half, then add the
    // eight weights of a half into its top byte.
    constexpr std::uint64_t weights = 0x8040201008040201ull;
    constexpr std::uint64_t sumIntoTopByte = 0x0101010101010101ull;
    std::uint64_t halves[2];
    std::memcpy(halves, &lanesSet, sizeof halves);
    const std::uint64_t low = ((halves[0] & weights) * sumIntoTopByte) >> 56;
    const std::uint64_t high = ((halves[1] & weights) * sumIntoTopByte) >> 56;
    return static_cast<std::uint32_t>(low | (high << 8));
#endif
}

// Lanes that surely act (neither a hole, nor dirt or plant at rest, nor
// settled) are told first from the tag alone; the dearer tests are made only
// for the lanes before the first of those, and only when such a lane needs
// them.
inline QuietCells::Sixteen QuietCells::look(std::int32_t cell, std::int32_t column, std::uint8_t done) const
{
    const ByteLanes tag = loadTags(cell);
    const ByteLanes material = tag & ParticleGrid::tagMaterialBits;
    const std::uint32_t waiting = bitsOf(std::bit_cast<ByteLanes>((tag & ParticleGrid::tagMarkBit) != done));
    const std::uint32_t candidates = waiting & ~bitsOf(std::bit_cast<ByteLanes>(material == 0));
    if (candidates == 0)
        return {waiting, lanes};
    const ByteLanes restingDirt = isRestingDirt(tag);
    const ByteLanes restingPlant = isRestingPlant(tag);
    const ByteLanes settled = isSettled(tag);
    const std::uint32_t surelyActing = candidates & ~bitsOf(mayBeQuiet(tag));
    const std::uint32_t upToFirstSure = surelyActing != 0 ? (surelyActing ^ (surelyActing - 1)) : ~0u;
    std::uint32_t acting = surelyActing & upToFirstSure;
    const std::uint32_t doubtful = candidates & ~surelyActing & upToFirstSure;
    if (doubtful == 0)
        return {waiting, std::countr_zero(acting | (1u << lanes))};

    constexpr ByteLanes firstLane = {0xFF};
    constexpr ByteLanes lastLane = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF};
    const ByteLanes hasLeft = column == 0 ? ~firstLane : ~ByteLanes{};
    const ByteLanes hasRight = column + lanes == width ? ~lastLane : ~ByteLanes{};
    const ByteLanes left = loadTags(cell - 1) & ParticleGrid::tagMaterialBits;
    const ByteLanes right = loadTags(cell + 1) & ParticleGrid::tagMaterialBits;
    const ByteLanes below = loadTags(cell + width) & ParticleGrid::tagMaterialBits;
    // Dirt on the ground, or held by its sides, or with nowhere to fall;
    // sand and liquid settled with nowhere to go.
    std::uint32_t mayBeBoxedIn = doubtful & bitsOf(settled);
    if (const std::uint32_t dirt = doubtful & bitsOf(restingDirt & std::bit_cast<ByteLanes>(below != dirtTag)))
        mayBeBoxedIn |= dirt & ~bitsOf(isHeldBySidesLanes(cell, hasLeft, hasRight));
    if (mayBeBoxedIn != 0) {
        const ByteLanes boxedIn = ~(givesWay(material, left) & hasLeft) & ~(givesWay(material, right) & hasRight) &
                                  ~givesWay(material, below);
        acting |= mayBeBoxedIn & ~bitsOf(boxedIn);
    }
    // Plant at rest with no water beside it to drink.
    if (const std::uint32_t plant = doubtful & bitsOf(restingPlant)) {
        constexpr auto water = static_cast<std::uint8_t>(Material::Water);
        const ByteLanes above = loadTags(cell - width) & ParticleGrid::tagMaterialBits;
        const ByteLanes wet = (std::bit_cast<ByteLanes>(left == water) & hasLeft) |
                              (std::bit_cast<ByteLanes>(right == water) & hasRight) |
                              std::bit_cast<ByteLanes>(above == water) | std::bit_cast<ByteLanes>(below == water);
        acting |= plant & bitsOf(wet);
    }
    return {waiting, std::countr_zero(acting | (1u << lanes))};
}

inline QuietCells::ByteLanes QuietCells::isAtRest(ByteLanes tag, std::uint8_t material)
{
    constexpr std::uint8_t materialAndRest = ParticleGrid::tagMaterialBits | ParticleGrid::tagRestingBit;
    const auto atRest = static_cast<std::uint8_t>(material | ParticleGrid::tagRestingBit);
    return std::bit_cast<ByteLanes>((tag & materialAndRest) == atRest);
}

inline QuietCells::ByteLanes QuietCells::isRestingDirt(ByteLanes tag) { return isAtRest(tag, dirtTag); }

inline QuietCells::ByteLanes QuietCells::isRestingPlant(ByteLanes tag) { return isAtRest(tag, plantTag); }

inline QuietCells::ByteLanes QuietCells::isSettled(ByteLanes tag)
{
    return std::bit_cast<ByteLanes>((tag & ParticleGrid::tagSettledBit) != 0);
}

// The particles that may be quiet, as their neighbours tell: dirt or plant
// at rest, and settled sand, stone or liquid.
inline QuietCells::ByteLanes QuietCells::mayBeQuiet(ByteLanes tag)
{
    return isRestingDirt(tag) | isRestingPlant(tag) | isSettled(tag);
}

inline std::uint32_t QuietCells::surelyActing(std::int32_t cell) const
{
    const ByteLanes tag = loadTags(cell);
    const ByteLanes hole = std::bit_cast<ByteLanes>((tag & ParticleGrid::tagMaterialBits) == 0);
    return bitsOf(~(hole | mayBeQuiet(tag))) & 0xFFFFu;
}

inline std::uint32_t QuietCells::likelyTouched(std::int32_t cell, bool hasRowAbove) const
{
    const std::uint32_t acting = surelyActing(cell);
    const std::uint32_t actingAbove = hasRowAbove ? surelyActing(cell - width) : 0;
    const std::uint32_t holes = bitsOf(std::bit_cast<ByteLanes>((loadTags(cell) & ParticleGrid::tagMaterialBits) == 0));
    return acting | (holes & (acting << 1 | acting >> 1 | actingAbove));
}

// The lanes' marks are flipped eight at a time: lane k of a half gets bit k
// of its byte of `which`, and a lane holding any bit gets its top bit.
inline void QuietCells::flipMarks(std::uint8_t* sixteenTags, std::uint32_t which)
{
    constexpr std::uint64_t eachByte = 0x0101010101010101ull;
    constexpr std::uint64_t laneBit = 0x8040201008040201ull;
    auto marksOf = [&](std::uint32_t eightLanes) {
        const std::uint64_t bits = ((eightLanes & 0xFFu) * eachByte) & laneBit;
        return ((bits + eachByte * 0x7F) | bits) & (eachByte * ParticleGrid::tagMarkBit);
    };
    std::uint64_t halves[2];
    std::memcpy(halves, sixteenTags, sizeof halves);
    halves[0] ^= marksOf(which);
    halves[1] ^= marksOf(which >> 8);
    std::memcpy(sixteenTags, halves, sizeof halves);
}
