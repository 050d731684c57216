/*
 * Connects the command field and the HISTORY panel to the worker, a recall list and a HISTORY
 * list. Every send first asks context_.send_gate(); a sent non-empty line goes into both lists
 * through history_add. After each change to the HISTORY list, sync_history_models copies its texts
 * and selection flags into the two Qt models that AppState shows. Save and load run in the
 * desktop's file dialog callbacks, which report the outcome on the status line.
 */
#include "app/command/command_feature.hpp"

#include <QFile>

#include <filesystem>

#include "app/text/qt_text.hpp"
#include "core/history/history_file.hpp"
#include "core/files/local_time.hpp"
#include "core/files/regular_file.hpp"

namespace kelvo {
namespace {

// QFile::encodeName gives the file name as local 8-bit bytes, and the std::filesystem::path is
// built from those bytes.
std::filesystem::path to_path(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

// The models are installed here, so AppState holds them before any handler can run.
CommandFeature::CommandFeature(ControllerContext& context) : context_(context) { sync_history_models(); }

void CommandFeature::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
    h.send_command = [this] { on_command_enter(); };
    h.command_too_long = [this](int limit) {
        context_.status.show_failure(QStringLiteral("Not taken: CMD holds at most %1 characters").arg(limit));
    };
    h.send_ctrl_c = [this] { send_control_byte(interrupt_byte); };
    h.send_escape = [this] { send_control_byte(escape_byte); };
    h.history_navigate = [this](bool up) { on_history_navigate(up); };
    h.history_select = [this](int index, bool control, bool shift) { on_history_select(index, control, shift); };
    h.history_resend = [this](int index) { on_history_resend(index); };
    h.history_delete_clicked = [this] { on_history_delete(); };
    h.history_clear_clicked = [this] { on_history_clear(); };
    h.history_save = [this] { on_history_save(); };
    h.history_load = [this] { on_history_load(); };
}

void CommandFeature::on_command_enter()
{
    if (!context_.send_gate())
        return;
    // Sent exactly as typed; an empty line still goes out (the board sees CR LF alone).
    const QString text = context_.state.command_text();
    context_.send(command::SendLine{text.toStdString()});
    // An empty line is sent but not recorded, and the field, already empty, is left as it is.
    if (text.isEmpty())
        return;
    history_add(text);
    context_.state.set_command_text({});
}

void CommandFeature::send_control_byte(std::uint8_t byte)
{
    if (context_.send_gate())
        context_.send(command::SendRaw{{byte}});
}

void CommandFeature::history_add(const QString& text)
{
    const std::string utf8 = text.toStdString();
    recall_.add(utf8);
    history_.add(utf8);
    sync_history_models();
}

void CommandFeature::on_history_navigate(bool up)
{
    if (const std::optional<std::string> text = recall_.navigate(up))
        context_.state.set_command_text(qs(*text));
}

void CommandFeature::on_history_select(int index, bool control, bool shift)
{
    history_.select(index, control, shift);
    // The first selected entry, if any, is copied into the command field for editing or sending.
    if (const HistoryEntry* first = history_.first_selected())
        context_.state.set_command_text(qs(first->text));
    sync_history_models();
}

void CommandFeature::on_history_resend(int index)
{
    // An index outside the list does nothing: nothing is sent, recorded or copied into the field.
    if (index < 0 || static_cast<std::size_t>(index) >= history_.entries().size())
        return;
    const QString text = qs(history_.entries()[static_cast<std::size_t>(index)].text);
    if (!context_.send_gate()) {
        context_.state.set_command_text(text); // kept for a later send
        return;
    }
    context_.send(command::SendLine{text.toStdString()});
    history_add(text);
    context_.state.set_command_text({});
}

void CommandFeature::on_history_delete()
{
    history_.remove_flagged();
    sync_history_models();
}

void CommandFeature::on_history_clear()
{
    history_.clear();
    sync_history_models();
}

void CommandFeature::sync_history_models()
{
    AppState& s = context_.state;
    // When AppState holds other models, this object's models are emptied before being installed,
    // so the comparison below starts from an empty list.
    if (s.history_rows() != &history_rows_ || s.history_selection() != &history_selection_) {
        history_rows_.setStringList({});
        history_selection_.set_values({});
        s.set_history_rows(&history_rows_);
        s.set_history_selection(&history_selection_);
    }
    QStringList texts;
    QList<bool> flags;
    texts.reserve(static_cast<qsizetype>(history_.entries().size()));
    flags.reserve(static_cast<qsizetype>(history_.entries().size()));
    for (const HistoryEntry& entry : history_.entries()) {
        texts << qs(entry.text);
        flags << entry.selected;
    }
    // Setting the string list resets the model, so it is rewritten only when a text differs; a
    // selection click changes only the flags, which are always rewritten.
    if (history_rows_.stringList() != texts)
        history_rows_.setStringList(texts);
    history_selection_.set_values(flags);
}

void CommandFeature::on_history_save()
{
    const QString name = qs(history_file_name(local_time_now()));
    // The suggested name comes from the local time; nothing is written when the dialog is
    // cancelled and gives no path.
    context_.desktop.save_file({QStringLiteral("txt files (*.txt)")}, name, {}, [this](std::optional<QString> path) {
        if (!path)
            return;
        // The text is built from the entries as they are when the dialog answers, not when it was
        // opened.
        const std::string content = history_file_text(history_.entries());
        if (const std::error_code error = write_history_file(to_path(*path), content)) {
            context_.status.show_failure(QStringLiteral("History save failed: %1").arg(qs(error.message())));
            return;
        }
        context_.status.show(QStringLiteral("History saved to %1").arg(*path));
    });
}

void CommandFeature::on_history_load()
{
    const QStringList filters{QStringLiteral("txt files (*.txt)"), QStringLiteral("All files (*)")};
    context_.desktop.open_file(filters, {}, {}, [this](std::optional<QString> path) {
        if (!path)
            return;
        std::string bytes;
        const std::error_code error = read_history_file(to_path(*path), bytes);
        // A file larger than any history would fill the list with what nobody typed. Bytes that
        // are not UTF-8 (a history saved in another encoding) are no reason to refuse one: the
        // parser shows each as U+FFFD.
        if (error) {
            // The shift turns the byte limit into whole MiB, rounding down: a limit of 3 × 2^20 +
            // 1 bytes shows as 3.
            const QString reason = error == FileErrc::too_large
                                       ? QStringLiteral("file larger than %1 MiB").arg(max_history_file_bytes >> 20)
                                       : qs(error.message());
            context_.status.show_failure(QStringLiteral("History load failed: %1").arg(reason));
            return;
        }
        const std::vector<std::string> commands = parse_history_file(bytes);
        // The whole file is refused rather than cut: with 90 entries held, a limit of 100 and 20
        // loaded commands, 110 > 100 and nothing is appended.
        if (history_.entries().size() + commands.size() > max_history_entries) {
            context_.status.show_failure(
                QStringLiteral("History load failed: the list would hold more than %1 commands")
                    .arg(max_history_entries));
            return;
        }
        history_.append(commands);
        sync_history_models();
        context_.status.show(QStringLiteral("Loaded %1 command(s) from %2").arg(commands.size()).arg(*path));
    });
}

} // namespace kelvo
