/*
 * Gathers the colours of RGBA pixels and turns them into a palette of limited size. Each pixel fed
 * in goes into a coarse histogram and, until a 257th colour turns up, into a set of exact colours.
 * When a palette is asked for, the exact colours are used if they all fit; otherwise the
 * histogram's bins become weighted points that are cut into boxes, one palette colour to a box.
 * Boxes are ranges of one shared point array, which splitting reorders in place.
 */
#include "ClipColors.h"

#include <algorithm>
#include <array>

namespace {

// Marks a free slot; keys are 24-bit, so no colour can equal it.
constexpr std::uint32_t noColor = 0xFFFFFFFFu;
constexpr std::size_t distinctSlots = 1024; // a power of two, four times the 256 counted

// The product wraps at 32 bits and the mask keeps bits 16 to 25 of it: key 1 gives 0x9E3779B1,
// then 0x9E37, then slot 567. The mask works only while the slot count is a power of two.
std::size_t slotOf(std::uint32_t key) { return (key * 2654435761u >> 16) & (distinctSlots - 1); }

// A colour of the histogram: the mean of the colours that fell in one bin,
// weighted by how many pixels had them.
struct Point {
    std::array<double, 3> mean{};
    double weight = 0;
};

// A box of the cut: a stretch of the points, and how far its colours are
// from their mean altogether (the error its one palette colour would make).
struct Box {
    // Half-open: `end` is one past the last point.
    std::size_t begin = 0;
    std::size_t end = 0;
    double error = 0;
};

// Running totals from which a range's squared error follows without a second walk over its points.
struct Sums {
    double weight = 0;
    std::array<double, 3> sum{};
    double squares = 0;

    void add(const Point& point)
    {
        weight += point.weight;
        for (int c = 0; c < 3; ++c) {
            sum[c] += point.weight * point.mean[c];
            squares += point.weight * point.mean[c] * point.mean[c];
        }
    }
    void remove(const Sums& part)
    {
        weight -= part.weight;
        for (int c = 0; c < 3; ++c)
            sum[c] -= part.sum[c];
        squares -= part.squares;
    }
    // Weighted squares less the squared sum over the weight. Two points of weight 1 with red 10
    // and 20 give 500 - 30 * 30 / 2 = 50, the same as 25 + 25 about their mean 15.
    double error() const
    {
        if (weight <= 0)
            return 0;
        double spread = squares;
        for (int c = 0; c < 3; ++c)
            spread -= sum[c] * sum[c] / weight;
        // Rounding can leave a tiny negative where the true spread is zero.
        return std::max(spread, 0.0);
    }
};

Sums sumsOf(const std::vector<Point>& points, std::size_t begin, std::size_t end)
{
    Sums sums;
    for (std::size_t i = begin; i < end; ++i)
        sums.add(points[i]);
    return sums;
}

Box boxOf(const std::vector<Point>& points, std::size_t begin, std::size_t end)
{
    return Box{begin, end, sumsOf(points, begin, end).error()};
}

// The channel along which the box's colours are most spread.
int widestChannel(const std::vector<Point>& points, const Box& box)
{
    const Sums sums = sumsOf(points, box.begin, box.end);
    int widest = 0;
    // Below any real spread, so a channel is chosen even when all the colours are equal; ties keep
    // the earlier channel.
    double widestSpread = -1;
    for (int c = 0; c < 3; ++c) {
        const double mean = sums.sum[c] / sums.weight;
        double spread = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            spread += points[i].weight * (points[i].mean[c] - mean) * (points[i].mean[c] - mean);
        if (spread > widestSpread) {
            widestSpread = spread;
            widest = c;
        }
    }
    return widest;
}

// Sorts the box along its widest channel and cuts it where the two halves
// together stray least from their own means.
std::pair<Box, Box> split(std::vector<Point>& points, const Box& box)
{
    const int channel = widestChannel(points, box);
    // Only this box's range is reordered, so the ranges of the other boxes stay valid.
    std::sort(points.begin() + static_cast<std::ptrdiff_t>(box.begin),
              points.begin() + static_cast<std::ptrdiff_t>(box.end),
              [channel](const Point& a, const Point& b) { return a.mean[channel] < b.mean[channel]; });
    const Sums all = sumsOf(points, box.begin, box.end);
    Sums left;
    std::size_t bestCut = box.begin + 1;
    double bestError = -1;
    // Needs at least two points in the box. The cut stays strictly inside it, so neither half is
    // empty, and the right half's totals come by subtraction instead of a new sum for each cut.
    for (std::size_t cut = box.begin + 1; cut < box.end; ++cut) {
        left.add(points[cut - 1]);
        Sums right = all;
        right.remove(left);
        const double error = left.error() + right.error();
        if (bestError < 0 || error < bestError) {
            bestError = error;
            bestCut = cut;
        }
    }
    return {boxOf(points, box.begin, bestCut), boxOf(points, bestCut, box.end)};
}

ClipPalette::Rgb meanColor(const std::vector<Point>& points, const Box& box)
{
    const Sums sums = sumsOf(points, box.begin, box.end);
    auto channel = [&](int c) {
        // Adding 0.5 before the cast rounds to nearest: 99.6 becomes 100. The clamp keeps 255.5
        // within a byte.
        return static_cast<std::uint8_t>(std::clamp(sums.sum[c] / sums.weight + 0.5, 0.0, 255.0));
    };
    return ClipPalette::Rgb{channel(0), channel(1), channel(2)};
}

} // namespace

ClipColors::ClipColors()
    : bins(std::size_t{1} << (3 * binBits)), distinctSet(distinctSlots, noColor)
{
}

void ClipColors::add(std::span<const std::uint8_t> rgba)
{
    constexpr int drop = 8 - binBits;
    // Alpha is skipped, and so is an incomplete pixel at the end.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint32_t r = rgba[i];
        const std::uint32_t g = rgba[i + 1];
        const std::uint32_t b = rgba[i + 2];
        // The top `binBits` bits of red, green and blue, side by side, form the bin's index.
        Bin& bin = bins[(r >> drop) << (2 * binBits) | (g >> drop) << binBits | (b >> drop)];
        ++bin.count;
        // Full values are summed, not the shortened ones, so a bin's mean keeps the precision its
        // index drops.
        bin.r += r;
        bin.g += g;
        bin.b += b;
        if (!tooMany)
            noteDistinct(r << 16 | g << 8 | b);
    }
}

void ClipColors::noteDistinct(std::uint32_t key)
{
    std::size_t slot = slotOf(key);
    // Linear probing, wrapping at the end. It always stops, since at most 256 of the 1024 slots
    // are ever filled.
    while (distinctSet[slot] != noColor) {
        if (distinctSet[slot] == key)
            return;
        slot = (slot + 1) & (distinctSlots - 1);
    }
    // Checked after the search, so a repeat of one of the 256 known colours doesn't count as one
    // too many.
    if (distinct.size() == 256) {
        tooMany = true;
        return;
    }
    distinctSet[slot] = key;
    distinct.push_back(key);
}

ClipPalette ClipColors::palette(int size) const
{
    size = std::clamp(size, 1, ClipPalette::maxColors);
    // With 200 distinct colours, a size of 256 returns them unchanged in the order first seen,
    // while a size of 128 goes to the cut.
    if (!tooMany && distinct.size() <= static_cast<std::size_t>(size)) {
        std::vector<ClipPalette::Rgb> colors;
        for (std::uint32_t key : distinct)
            colors.push_back({static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                              static_cast<std::uint8_t>(key)});
        return ClipPalette(std::move(colors), true);
    }
    return medianCut(size);
}

// Median cut over the histogram: the box whose colours stray most from
// their mean is cut in two until there are `size` boxes; each box gives
// the mean of its pixels' colours.
ClipPalette ClipColors::medianCut(int size) const
{
    std::vector<Point> points;
    for (const Bin& bin : bins) {
        if (bin.count == 0)
            continue;
        const auto count = static_cast<double>(bin.count);
        points.push_back(Point{{static_cast<double>(bin.r) / count, static_cast<double>(bin.g) / count,
                                static_cast<double>(bin.b) / count},
                               count});
    }
    std::vector<ClipPalette::Rgb> colors;
    if (points.empty())
        return ClipPalette(std::move(colors), false);

    std::vector<Box> boxes{boxOf(points, 0, points.size())};
    while (boxes.size() < static_cast<std::size_t>(size)) {
        auto worst = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            const bool aCuts = a.end - a.begin > 1;
            const bool bCuts = b.end - b.begin > 1;
            // A box of one point can't be cut, so it ranks below each box that can, whatever their
            // errors. If the winner has a single point, no box is left to cut and the palette
            // stays smaller than asked.
            if (aCuts != bCuts)
                return bCuts;
            return a.error < b.error;
        });
        if (worst->end - worst->begin < 2)
            break;
        const auto [first, second] = split(points, *worst);
        *worst = first;
        // Comes after the write through `worst`, because growing the vector may invalidate that
        // iterator.
        boxes.push_back(second);
    }
    for (const Box& box : boxes)
        colors.push_back(meanColor(points, box));
    return ClipPalette(std::move(colors), false);
}
