/*
 * Connects an EfuseJob to the controller. Chip changes, poll-tick batches and serial events go in
 * to the job, and the job's output calls come back through the private EfuseJobOutput overrides.
 * Those overrides turn each call into a worker command, a status-line text or an AppState value.
 * The two QStringListModel members are handed to AppState by pointer in the constructor, and
 * show_layout and show_map later replace their contents in place.
 */
#include "app/efuse/efuse_feature.hpp"

#include "app/text/qt_text.hpp"

namespace kelvo {
namespace {

// Turns UTF-8 texts into a QStringList in the same order, reserving room first so the list grows
// only once.
QStringList to_qt(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& t : texts)
        list << qs(t);
    return list;
}

} // namespace

// job_ is declared after context_ and both models, so they exist before the job receives *this as
// its output.
EfuseFeature::EfuseFeature(ControllerContext& context) : context_(context)
{
    context_.state.set_efuse_enabled(false);
    context_.state.set_efuse_row_labels(&row_labels_);
    context_.state.set_efuse_rows(&cells_);
}

void EfuseFeature::on_chip_changed(ChipId chip) { job_.layout_for_chip(chip); }

void EfuseFeature::on_batch(const std::vector<std::string>& batch, std::uint64_t now_ms) { job_.step(batch, now_ms); }

void EfuseFeature::on_event(const SerialEvent& event)
{
    if (const auto* status = std::get_if<event::Status>(&event)) {
        // Each change of the port's state is reported to the job as a result text, whatever it is
        // running.
        job_.program_result(status->connected ? "port reopened" : "port closed");
        // A reopened port may lead to another board.
        if (status->connected)
            job_.forget_last_map_read();
    } else if (const auto* reconnecting = std::get_if<event::Reconnecting>(&event)) {
        if (reconnecting->on)
            job_.program_result("port lost");
    }
}

void EfuseFeature::send_tracked(const std::string& line, std::uint64_t id)
{
    context_.send(command::SendTracked{line, id});
}

void EfuseFeature::send_line(const std::string& line) { context_.send(command::SendLine{line}); }

void EfuseFeature::show_status(const std::string& text) { context_.status.show(qs(text)); }

void EfuseFeature::show_failure(const std::string& text) { context_.status.show_failure(qs(text)); }

// Writes the text twice: to the shared status line and to the eFuse page's own status text.
void EfuseFeature::show_efuse_status(const std::string& text)
{
    show_status(text);
    context_.state.set_efuse_status_text(qs(text));
}

void EfuseFeature::show_efuse_failure(const std::string& text)
{
    show_failure(text);
    context_.state.set_efuse_status_text(qs(text));
}

void EfuseFeature::show_layout(std::size_t map_size, const std::vector<std::string>& row_labels)
{
    AppState& s = context_.state;
    // The page counts as available only with a non-empty map and the enabled flag both set; a chip
    // with no map makes it unavailable.
    s.set_efuse_available(map_size > 0 && s.efuse_enabled());
    row_labels_.setStringList(to_qt(row_labels));
}

void EfuseFeature::show_map(const std::vector<std::string>& cells)
{
    cells_.setStringList(to_qt(cells));
    // The counter changes on every map, even one whose cells equal the last, so the view always
    // sees a changed value.
    context_.state.set_efuse_grid_counter(context_.state.efuse_grid_counter() + 1);
}

void EfuseFeature::set_busy(bool busy) { context_.state.set_efuse_busy(busy); }

void EfuseFeature::set_programming(bool programming) { context_.state.set_efuse_programming(programming); }

void EfuseFeature::set_progress(float progress) { context_.state.set_efuse_progress(progress); }

} // namespace kelvo
