#include "app/layout/box_layout.hpp"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// Shares smaller than this are rounding noise, not length left to hand out.
constexpr double epsilon = 1e-9;

// Maxima summed: a sum that reaches "no maximum" stays there instead of growing past the
// largest float. Not an overflow guard: a double sum of floats never overflows.
double capped_length_sum(double a, double b) { return std::min(a + b, unbounded_length); }

double clamp_preferred(const SizeConstraint& c)
{
    // A maximum below the minimum is read as the minimum: the minimum always wins.
    return std::max(std::min(c.preferred, c.maximum), c.minimum);
}

double effective_maximum(const SizeConstraint& c) { return std::max(c.maximum, c.minimum); }

double spacing_total(const std::vector<SizeConstraint>& cells, const BoxSpec& box)
{
    return cells.empty() ? 0.0 : box.spacing * static_cast<double>(cells.size() - 1);
}

// Hands `delta` (positive: surplus, negative: shortage) to the cells that can still grow or
// shrink, in proportion to their stretches, or equally when all of them have stretch 0. A
// cell stops at its limit and what it cannot take goes on to the others.
void share(std::vector<double>& lengths, const std::vector<SizeConstraint>& cells, double delta)
{
    const bool grow = delta > 0;
    std::vector<bool> open(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        open[i] = grow ? lengths[i] < effective_maximum(cells[i]) : lengths[i] > cells[i].minimum;

    while (std::abs(delta) > epsilon) {
        double stretch_sum = 0;
        std::size_t open_count = 0;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (open[i]) {
                stretch_sum += std::max(cells[i].stretch, 0.0);
                ++open_count;
            }
        if (open_count == 0)
            return;
        auto weight = [&](std::size_t i) {
            return stretch_sum > 0 ? std::max(cells[i].stretch, 0.0) / stretch_sum
                                   : 1.0 / static_cast<double>(open_count);
        };

        // First the cells whose share would take them past their limit: they stop there and
        // the round starts again with what is left. Stopping one cell only raises the others'
        // shares, so every cell found over its limit in this round stays over it.
        const double round = delta;
        bool limited = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!open[i] || weight(i) <= 0)
                continue;
            const double wanted = round * weight(i);
            const double room = grow ? effective_maximum(cells[i]) - lengths[i] : cells[i].minimum - lengths[i];
            if (grow ? wanted >= room : wanted <= room) {
                lengths[i] += room;
                delta -= room;
                open[i] = false;
                limited = true;
            }
        }
        if (limited)
            continue;

        for (std::size_t i = 0; i < cells.size(); ++i)
            if (open[i])
                lengths[i] += delta * weight(i);
        return;
    }
}

} // namespace

SizeConstraint box_constraint_along(const std::vector<SizeConstraint>& cells, const BoxSpec& box)
{
    const double fixed = box.begin_margin + box.end_margin + spacing_total(cells, box);
    SizeConstraint out{fixed, fixed, fixed, 0};
    for (const SizeConstraint& c : cells) {
        out.minimum += c.minimum;
        out.preferred += clamp_preferred(c);
        out.maximum = capped_length_sum(out.maximum, effective_maximum(c));
        out.stretch += c.stretch;
    }
    out.maximum = box.alignment == BoxAlignment::Stretch ? std::max(out.maximum, out.minimum) : unbounded_length;
    return out;
}

SizeConstraint box_constraint_across(const std::vector<SizeConstraint>& cells, const BoxSpec& box)
{
    double minimum = 0;
    double maximum = unbounded_length;
    double preferred = 0;
    double stretch = cells.empty() ? 0.0 : cells.front().stretch;
    for (const SizeConstraint& c : cells) {
        minimum = std::max(minimum, c.minimum);
        maximum = std::min(maximum, c.maximum);
        preferred = std::max(preferred, c.preferred);
        stretch = std::min(stretch, c.stretch);
    }
    maximum = std::max(maximum, minimum);
    preferred = std::clamp(preferred, minimum, maximum);
    const double margins = box.across_begin_margin + box.across_end_margin;
    return {minimum + margins, preferred + margins, capped_length_sum(maximum, margins), stretch};
}

std::vector<CellPlacement> place_along(const std::vector<SizeConstraint>& cells, const BoxSpec& box, double length)
{
    std::vector<double> lengths;
    lengths.reserve(cells.size());
    double preferred_sum = 0;
    for (const SizeConstraint& c : cells) {
        lengths.push_back(clamp_preferred(c));
        preferred_sum += lengths.back();
    }
    const double inner = length - box.begin_margin - box.end_margin - spacing_total(cells, box);

    double offset = 0;
    if (box.alignment != BoxAlignment::Stretch && inner >= preferred_sum) {
        const double free = inner - preferred_sum;
        offset = box.alignment == BoxAlignment::Centre ? free / 2 : box.alignment == BoxAlignment::End ? free : 0;
    } else {
        share(lengths, cells, inner - preferred_sum);
    }

    std::vector<CellPlacement> out;
    out.reserve(cells.size());
    double position = box.begin_margin + offset;
    for (double l : lengths) {
        out.push_back({position, l});
        position += l + box.spacing;
    }
    return out;
}

CellPlacement place_across(const SizeConstraint& cell, const BoxSpec& box, double length)
{
    if (cell.minimum == cell.maximum)
        return {box.across_begin_margin, cell.minimum};
    return {box.across_begin_margin, std::max(length - box.across_begin_margin - box.across_end_margin, 0.0)};
}

} // namespace kelvo
