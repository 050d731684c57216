/*
 * Keeps a poll tick's failures visible: outside a tick each text goes straight to AppState, and
 * within a tick failures accumulate while an ordinary text rides after them until end_tick clears
 * both.
 */
#include "app/feature/status_line.hpp"

namespace kelvo {

void StatusLine::show(const QString& text)
{
    if (!in_tick_ || failures_.isEmpty())
        return state_.set_status_text(text);
    after_failures_ = text;
    publish();
}

void StatusLine::show_failure(const QString& text)
{
    if (!in_tick_)
        return state_.set_status_text(text);
    failures_.append(text);
    after_failures_.clear();
    publish();
}

void StatusLine::begin_tick() { in_tick_ = true; }

void StatusLine::end_tick()
{
    in_tick_ = false;
    failures_.clear();
    after_failures_.clear();
}

void StatusLine::publish()
{
    QStringList shown = failures_;
    if (!after_failures_.isEmpty())
        shown.append(after_failures_);
    // Failures "A", "B" then show("C") give "A · B · C".
    state_.set_status_text(shown.join(QStringLiteral(" \u00B7 ")));
}

} // namespace kelvo
