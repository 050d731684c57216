// The chip choice alone: the CHIP list, the start chip, and a chip the user picks, which the
// worker and every feature hear of, with a recording worker.
#include "app/chip/chip_feature.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

class ChipFeatureTest : public ::testing::Test, protected FakeContext {
protected:
    ChipFeatureTest()
    {
        chips.show_chip_choices();
        chips.install_handlers();
    }

    std::vector<ChipId> told;
    ChipFeature chips{context, [this](ChipId in_use) { told.push_back(in_use); }};
};

TEST_F(ChipFeatureTest, TheStartChipIsTheOneChosenAndTheWorkerStartsWithIt)
{
    EXPECT_EQ(state.chip_list()->rowCount(), 13);
    EXPECT_EQ(state.chip_list()->index(1, 0).data().toString(), "QZ4410Nx");
    state.set_chip_index(1); // as the settings or the command line left it
    chips.start_with_chosen_chip();
    EXPECT_EQ(chips.chip(), 4);
    EXPECT_EQ(told, std::vector<ChipId>{4});
    EXPECT_TRUE(commands.empty());
    chips.on_worker_started();
    EXPECT_EQ(sent_texts(), std::vector<std::string>{"SetChip 4"});
}

TEST_F(ChipFeatureTest, APickedChipReachesTheWorkerAndEveryFeatureOnce)
{
    chips.start_with_chosen_chip(); // Generic
    told.clear();
    state.chip_selected(0); // the chip in use: nothing happens
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(commands.empty());

    state.chip_selected(1); // QZ4410Nx
    EXPECT_EQ(chips.chip(), 4);
    EXPECT_EQ(sent_texts(), std::vector<std::string>{"SetChip 4"});
    EXPECT_EQ(told, std::vector<ChipId>{4});

    state.chip_selected(99); // outside the list: Generic
    EXPECT_EQ(chips.chip(), 0);
    EXPECT_EQ(sent_texts(), (std::vector<std::string>{"SetChip 4", "SetChip 0"}));
    EXPECT_EQ(told, (std::vector<ChipId>{4, 0}));
}

} // namespace
} // namespace kelvo
