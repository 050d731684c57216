#pragma once
// The box-layout rule every panel, row and dialog of the window is laid out by: cells side by
// side along one axis, each with a minimum, a preferred and a maximum length and a stretch
// weight. Qt Quick's own layouts drop hidden items and have no stretch weights in Qt 6.4, so
// the rule is kept here once, in plain C++, and the QML item `BoxLayout` only feeds it.

#include <limits>
#include <vector>

namespace kelvo {

// "No maximum": the largest finite single-precision value, so sums stay finite.
inline constexpr double unbounded_length = std::numeric_limits<float>::max();

// What an element or a whole box accepts along one axis.
struct SizeConstraint {
    double minimum = 0;
    double preferred = 0;
    double maximum = unbounded_length;
    double stretch = 0;

    friend bool operator==(const SizeConstraint&, const SizeConstraint&) = default;
};

enum class BoxAlignment {
    Stretch, // cells share any surplus by their stretch weights
    Start,   // with room to spare, cells keep their preferred lengths at the begin margin
    Centre,  // ... centred in the inner length
    End,     // ... ending at the end margin
};

struct BoxSpec {
    double begin_margin = 0; // along the axis
    double end_margin = 0;
    double across_begin_margin = 0;
    double across_end_margin = 0;
    double spacing = 0;
    BoxAlignment alignment = BoxAlignment::Stretch;
};

// Where one cell lies along (or across) the box, relative to the box.
struct CellPlacement {
    double position = 0;
    double length = 0;

    friend bool operator==(const CellPlacement&, const CellPlacement&) = default;
};

// The box's own constraint along its axis, from its cells' constraints along that axis.
SizeConstraint box_constraint_along(const std::vector<SizeConstraint>& cells, const BoxSpec& box);

// The box's own constraint across its axis, from its cells' constraints across it.
SizeConstraint box_constraint_across(const std::vector<SizeConstraint>& cells, const BoxSpec& box);

// Lays the cells out along a box of `length`: one placement per cell, in cell order.
std::vector<CellPlacement> place_along(const std::vector<SizeConstraint>& cells, const BoxSpec& box, double length);

// Places one cell across a box whose length across is `length`: the inner length, unless the
// cell has a fixed length across, which it keeps at the begin margin.
CellPlacement place_across(const SizeConstraint& cell, const BoxSpec& box, double length);

} // namespace kelvo
