#pragma once
// The command field and the HISTORY panel: Enter sends the typed line, Up and Down walk the
// recall list, Ctrl+C and Esc send the board's interrupt and escape bytes, and the HISTORY
// list can be picked from, re-sent, pruned, saved to a file and loaded from one. Both lists
// start empty and live as long as the controller.

#include <QStringListModel>

#include <cstdint>

#include "app/feature/controller_feature.hpp"
#include "app/state/bool_list_model.hpp"
#include "core/history/history_list.hpp"
#include "core/history/recall_list.hpp"

namespace kelvo {

class CommandFeature : public ControllerFeature {
public:
    // The control bytes that Ctrl+C and Esc in the command field send the board.
    static constexpr std::uint8_t interrupt_byte = 0x03;
    static constexpr std::uint8_t escape_byte = 0x1B;

    // Installs the (empty) HISTORY models in AppState.
    explicit CommandFeature(ControllerContext& context);

    // Installs the handlers of the command field's and the HISTORY panel's callbacks.
    void install_handlers() override;

    void on_command_enter();
    // Sends one control byte when sending is allowed; the typed text stays.
    void send_control_byte(std::uint8_t byte);
    void on_history_navigate(bool up);
    void on_history_select(int index, bool control, bool shift);
    void on_history_resend(int index);
    void on_history_delete();
    void on_history_clear();
    void on_history_save();
    void on_history_load();

    // Records a sent command in the recall list and the HISTORY list.
    void history_add(const QString& text);
    // Makes `history_rows` and `history_selection` show the HISTORY list, rewriting only
    // what differs; installs this object's models first when AppState holds others.
    void sync_history_models();

    const RecallList& recall() const { return recall_; }
    const HistoryList& history() const { return history_; }

private:
    ControllerContext& context_;
    RecallList recall_;
    HistoryList history_;
    QStringListModel history_rows_;
    BoolListModel history_selection_;
};

} // namespace kelvo
