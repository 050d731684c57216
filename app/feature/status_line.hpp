#pragma once
// The status text, as every feature writes it. A user's action gets one answer, which replaces
// the last. A poll tick may bring several at once (a full disk stops the serial log, a capture
// and the scope's CSV file in the same moment), and a failure is the only word the user gets
// of it: within a tick no failure is overwritten. The failures of the tick are shown together,
// joined with " · " in the order they came, and an ordinary text that follows them is added
// after them rather than hiding them. The next text after the tick replaces them all.

#include <QString>
#include <QStringList>

#include "app/state/app_state.hpp"

namespace kelvo {

class StatusLine {
public:
    explicit StatusLine(AppState& state) : state_(state) {}

    // An ordinary text: a state reached, a step begun or done. Within a tick it replaces the
    // ordinary text that followed the tick's failures, or, before any failure, the whole text.
    void show(const QString& text);
    // A text telling of a failure. Within a tick it is added to the tick's failures, in place
    // of an ordinary text that followed them.
    void show_failure(const QString& text);

    // The controller brackets each poll tick with these; outside a tick every text replaces
    // the last.
    void begin_tick();
    void end_tick();

private:
    void publish();

    AppState& state_;
    bool in_tick_ = false;
    // This tick's failures, and the ordinary text that came after the last of them.
    QStringList failures_;
    QString after_failures_;
};

} // namespace kelvo
