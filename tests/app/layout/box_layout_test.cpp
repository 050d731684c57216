// The box-layout rule on the rows, columns and button rows the window is built from.
#include "app/layout/box_layout.hpp"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

constexpr double U = unbounded_length;

SizeConstraint fixed(double v) { return {v, v, v, 0}; }
// A text or a field: its natural size, no maximum.
SizeConstraint natural(double v, double stretch = 0) { return {v, v, U, stretch}; }

struct PlacementCase {
    const char* name;
    std::vector<SizeConstraint> cells;
    BoxSpec box;
    double length;
    std::vector<CellPlacement> expected;
};

class PlaceAlong : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceAlong, PlacesEveryCell)
{
    const PlacementCase& c = GetParam();
    const std::vector<CellPlacement> placed = place_along(c.cells, c.box, c.length);
    ASSERT_EQ(placed.size(), c.expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(placed[i].position, c.expected[i].position, 1e-9) << "cell " << i;
        EXPECT_NEAR(placed[i].length, c.expected[i].length, 1e-9) << "cell " << i;
    }
}

// Caption widths stand for measured text: "Cancel" 37, "OK" 14, "KB" 14.
INSTANTIATE_TEST_SUITE_P(
    WindowBoxes, PlaceAlong,
    ::testing::Values(
        // Settings dialog, 242 wide inside its margins: label 80, 6, the field takes the rest.
        PlacementCase{"row_count_row", {fixed(80), natural(34, 1)}, {.spacing = 6}, 242, {{0, 80}, {86, 156}}},
        // ... and with "KB" after the field, 6 apart: 156 - 6 - 14.
        PlacementCase{"log_size_row",
                      {fixed(80), natural(34, 1), natural(14)},
                      {.spacing = 6},
                      242,
                      {{0, 80}, {86, 136}, {228, 14}}},
        // Button row of the WARNING popup (292): packed at the end, OK flush right, Cancel 6
        // to its left; each button at least 50.
        PlacementCase{"button_row_end",
                      {{50, 55, U, 0}, {50, 45, U, 1}},
                      {.spacing = 6, .alignment = BoxAlignment::End},
                      292,
                      {{181, 55}, {242, 50}}},
        // A wider Cancel pushes its neighbour left, never the row's right edge.
        PlacementCase{"button_row_wide_cancel",
                      {{50, 120, U, 0}, {50, 45, U, 1}},
                      {.spacing = 6, .alignment = BoxAlignment::End},
                      292,
                      {{116, 120}, {242, 50}}},
        // Caption row of an 80-wide button, centred: 9 + (80 - 18 - 30) / 2 ...
        PlacementCase{"caption_centred",
                      {natural(30)},
                      {.begin_margin = 9, .end_margin = 9, .spacing = 6, .alignment = BoxAlignment::Centre},
                      80,
                      {{25, 30}}},
        // ... and with the 7-wide lamp: 9 + (80 - 31 - 30) / 2, the caption 13 further.
        PlacementCase{"caption_with_lamp",
                      {{7, 7, 7, 1}, natural(30)},
                      {.begin_margin = 9, .end_margin = 9, .spacing = 6, .alignment = BoxAlignment::Centre},
                      80,
                      {{18.5, 7}, {31.5, 30}}},
        // Start alignment keeps the cells at the begin margin.
        PlacementCase{"start_alignment",
                      {natural(10), natural(20)},
                      {.begin_margin = 4, .spacing = 2, .alignment = BoxAlignment::Start},
                      100,
                      {{4, 10}, {16, 20}}},
        // Stretch 1 and 0 with a surplus: the first takes all of it ...
        PlacementCase{"surplus_by_stretch", {natural(10, 1), natural(10, 0)}, {}, 100, {{0, 90}, {90, 10}}},
        // ... 0 and 0 share it equally.
        PlacementCase{"surplus_shared_equally", {natural(10), natural(10)}, {}, 100, {{0, 50}, {50, 50}}},
        // Stretches 1 and 3 share in proportion.
        PlacementCase{"surplus_in_proportion", {natural(0, 1), natural(0, 3)}, {}, 100, {{0, 25}, {25, 75}}},
        // A cell stops at its maximum and the rest goes on to the others.
        PlacementCase{"surplus_stops_at_maximum", {{0, 0, 10, 1}, natural(0, 1)}, {}, 100, {{0, 10}, {10, 90}}},
        // Once the stretching cells are full, cells without stretch take the rest equally.
        PlacementCase{"surplus_after_stretch_is_full",
                      {{0, 0, 10, 1}, natural(0), natural(0)},
                      {},
                      100,
                      {{0, 10}, {10, 45}, {55, 45}}},
        // A shortage is taken equally; a cell stops at its minimum, the other gives the rest.
        PlacementCase{"shortage_stops_at_minimum", {{50, 100, U, 0}, {80, 100, U, 0}}, {}, 150, {{0, 70}, {70, 80}}},
        // Centre or end alignment without room: the cells shrink like in a stretched box.
        PlacementCase{"end_without_room",
                      {{10, 60, U, 0}, {10, 60, U, 0}},
                      {.spacing = 10, .alignment = BoxAlignment::End},
                      90,
                      {{0, 40}, {50, 40}}},
        // Below the minimums the cells keep them and overflow.
        PlacementCase{"below_minimums", {fixed(50), fixed(50)}, {.spacing = 5}, 60, {{0, 50}, {55, 50}}},
        // A preferred length outside the cell's range is clamped into it first.
        PlacementCase{"preferred_clamped",
                      {{20, 5, 30, 0}, {0, 90, 40, 0}},
                      {.alignment = BoxAlignment::Start},
                      200,
                      {{0, 20}, {20, 40}}},
        PlacementCase{"no_cells", {}, {.begin_margin = 3}, 50, {}}),
    [](const ::testing::TestParamInfo<PlacementCase>& c) { return std::string(c.param.name); });

TEST(BoxConstraint, AlongSumsCellsMarginsAndSpacing)
{
    const BoxSpec column{.begin_margin = 14, .end_margin = 14, .spacing = 6};
    // Title 17, a two-line message 32, the button row 24: 14 + 17 + 6 + 32 + 6 + 24 + 14.
    const SizeConstraint c = box_constraint_along({natural(17), {0, 32, U, 0}, fixed(24)}, column);
    EXPECT_EQ(c.minimum, 14 + 17 + 6 + 0 + 6 + 24 + 14);
    EXPECT_EQ(c.preferred, 113);
    EXPECT_EQ(c.maximum, U);
    EXPECT_EQ(c.stretch, 0);

    // Only a stretched box has a finite maximum, never below its minimum.
    const SizeConstraint fixed_row = box_constraint_along({fixed(80), {20, 20, 30, 1}}, {.spacing = 6});
    EXPECT_EQ(fixed_row, (SizeConstraint{106, 106, 116, 1}));
    const SizeConstraint ended = box_constraint_along({fixed(80), fixed(20)}, {.alignment = BoxAlignment::End});
    EXPECT_EQ(ended.maximum, U);
    const SizeConstraint inverted = box_constraint_along({{40, 40, 10, 0}}, {});
    EXPECT_EQ(inverted.maximum, 40);
}

TEST(BoxConstraint, CaptionRowAsksForCaptionPlusInsets)
{
    const BoxSpec row{.begin_margin = 9, .end_margin = 9, .spacing = 6, .alignment = BoxAlignment::Centre};
    const SizeConstraint bare = box_constraint_along({natural(30)}, row);
    EXPECT_EQ(bare.preferred, 18 + 30);
    EXPECT_EQ(bare.stretch, 0);
    const SizeConstraint lamp = box_constraint_along({{7, 7, 7, 1}, natural(30)}, row);
    EXPECT_EQ(lamp.preferred, 31 + 30);
    EXPECT_EQ(lamp.stretch, 1);
}

TEST(BoxConstraint, AcrossTakesLargestMinimumAndSmallestMaximum)
{
    const BoxSpec box{.across_begin_margin = 2, .across_end_margin = 3};
    const SizeConstraint c = box_constraint_across({{10, 12, 40, 1}, {14, 30, 20, 2}, {0, 5, U, 1}}, box);
    // minimum 14, maximum 20, preferred 30 clamped to 20, each plus 5; stretch the smallest.
    EXPECT_EQ(c, (SizeConstraint{19, 25, 25, 1}));
    // The smallest maximum is raised to the largest minimum.
    EXPECT_EQ(box_constraint_across({{30, 30, U, 0}, {0, 0, 10, 0}}, {}), (SizeConstraint{30, 30, 30, 0}));
    EXPECT_EQ(box_constraint_across({}, {}).maximum, U);
}

TEST(BoxPlacement, AcrossFillsUnlessFixed)
{
    const BoxSpec box{.across_begin_margin = 14, .across_end_margin = 14};
    EXPECT_EQ(place_across(natural(17), box, 320), (CellPlacement{14, 292}));
    EXPECT_EQ(place_across(fixed(24), box, 320), (CellPlacement{14, 24}));
    EXPECT_EQ(place_across(natural(17), box, 20), (CellPlacement{14, 0}));
}

} // namespace
} // namespace kelvo
