#pragma once
// The board's chip: the CHIP choices, the chip in use, and the worker's cutting of the board's
// stream by that chip's channel table. Every feature hears of each chip in use through
// on_chip_changed: the start chip once the settings and the command line have chosen it, then
// each other chip the user picks.

#include <QStringListModel>

#include <functional>

#include "app/feature/controller_feature.hpp"

namespace kelvo {

class ChipFeature : public ControllerFeature {
public:
    // `tell_features` hands a chip in use to every feature.
    ChipFeature(ControllerContext& context, std::function<void(ChipId)> tell_features);

    // Start-up, in this order: the chip choices; the start chip, from the choice that the
    // settings and the command line left.
    void show_chip_choices();
    void start_with_chosen_chip();

    // SetChip with the start chip.
    void on_worker_started() override;
    // chip_selected.
    void install_handlers() override;

    // A chip picked by its display position; one outside the list is Generic. Choosing the
    // chip in use again does nothing.
    void on_chip_selected(int position);

    ChipId chip() const { return chip_; }

private:
    ControllerContext& context_;
    std::function<void(ChipId)> tell_features_;
    ChipId chip_ = 0;
    QStringListModel chip_list_;
};

} // namespace kelvo
