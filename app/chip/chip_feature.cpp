/*
 * Keeps the chip in use and the CHIP list model: the choices go to AppState first, the chip at
 * AppState's chosen index is then told to every feature through tell_features_, and it reaches the
 * worker as SetChip once the worker runs.
 */
#include "app/chip/chip_feature.hpp"

#include "app/text/qt_text.hpp"

namespace kelvo {

ChipFeature::ChipFeature(ControllerContext& context, std::function<void(ChipId)> tell_features)
    : context_(context), tell_features_(std::move(tell_features))
{
}

void ChipFeature::show_chip_choices()
{
    QStringList chips;
    for (ChipId id : chip_display_order)
        chips << qs(chip_name(id));
    chip_list_.setStringList(chips);
    context_.state.set_chip_list(&chip_list_);
}

void ChipFeature::start_with_chosen_chip()
{
    chip_ = chip_at_display_position(context_.state.chip_index());
    tell_features_(chip_);
}

void ChipFeature::on_worker_started() { context_.send(command::SetChip{chip_}); }

void ChipFeature::install_handlers()
{
    context_.state.handlers().chip_selected = [this](int position) { on_chip_selected(position); };
}

void ChipFeature::on_chip_selected(int position)
{
    const ChipId chip = chip_at_display_position(position);
    // A repeated pick sends no SetChip and tells no feature.
    if (chip == chip_)
        return;
    chip_ = chip;
    context_.send(command::SetChip{chip});
    tell_features_(chip);
}

} // namespace kelvo
