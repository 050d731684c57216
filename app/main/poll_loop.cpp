// The 33 ms tick: everything the worker produced reaches the window here, always in the
// same order, without ever waiting.
#include "app/main/controller.hpp"

#include <algorithm>

namespace kelvo {

void Controller::apply_event(SerialEvent& event)
{
    AppState& s = state_;
    if (auto* status = std::get_if<event::Status>(&event)) {
        s.set_port_lost(false);
        s.set_connected(status->connected);
        s.set_status_text(QString::fromStdString(status->text));
        const QString port = selected_port_name();
        s.set_connection_text(status->connected
                                  ? QStringLiteral("Serial: %1,%2").arg(port, s.baud_text().trimmed())
                                  : QStringLiteral("Serial Unconnected"));
        s.set_window_title(format_window_title(chip_, status->connected, port));
    } else if (auto* reconnecting = std::get_if<event::Reconnecting>(&event)) {
        s.set_port_lost(reconnecting->on);
        if (reconnecting->on)
            s.set_status_text(QStringLiteral("Port lost - reconnecting..."));
    } else if (auto* info = std::get_if<event::Info>(&event)) {
        s.set_status_text(QString::fromStdString(info->text));
    } else if (auto* stopped = std::get_if<event::LogStopped>(&event)) {
        logging_ = false;
        s.set_logging(false);
        s.set_status_text(QString::fromStdString(stopped->text));
    }
}

void Controller::poll_worker()
{
    const std::uint64_t now = context_.now_ms();

    // Lines: replies and samples are matched here, before the events of the same tick.
    std::vector<SharedLines> reads;
    lines_.drain(reads);
    // The lines' texts are made only while a feature reads them: the rows reach the view by
    // their own way, and most ticks have no reader of lines.
    std::vector<std::string> batch;
    if (std::any_of(features_.begin(), features_.end(), [](const auto& f) { return f->wants_lines(); })) {
        std::size_t lines = 0;
        for (const SharedLines& read : reads)
            lines += read->size();
        batch.reserve(lines);
        for (const SharedLines& read : reads) {
            for (std::size_t i = 0; i < read->size(); ++i) {
                std::string text = read->prefixed(i);
                if (!is_echo_line(text))
                    for (auto& feature : features_)
                        feature->on_line(text, now);
                batch.push_back(std::move(text));
            }
        }
    }
    for (auto& feature : features_)
        feature->after_lines(now);
    for (auto& feature : features_)
        feature->on_batch(batch, now);

    std::vector<SerialEvent> events;
    events_.drain(events);
    for (SerialEvent& e : events) {
        for (auto& feature : features_)
            feature->on_event(e);
        apply_event(e);
    }

    RowBuffer::Taken taken = rows_->take(LogView::max_rows_per_tick);

    for (auto& feature : features_)
        feature->before_view(now);

    // A tick that brought no rows and has none waiting leaves the view and its texts alone.
    const DisplayBacklog& backlog = log_view_.backlog();
    if (!taken.rows.empty() || taken.dropped > 0 || !backlog.rows.empty() || backlog.not_shown > 0) {
        const bool was_following = backlog.following();
        const bool touched = log_view_.take_rows(std::move(taken.rows), taken.dropped, state_.row_count());
        if (!was_following)
            state_.set_autoscroll_text(log_view_.autoscroll_status_text());
        if (touched)
            state_.set_line_count(static_cast<int>(log_view_.model()->size()));
    }
    ++tick_;
    for (auto& feature : features_)
        feature->after_tick(tick_);
}

} // namespace kelvo
