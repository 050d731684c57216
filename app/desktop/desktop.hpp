#pragma once
// What the controller needs of the desktop around it: file dialogs, the one yes-or-no
// question, the clipboard and the desktop's opener. An interface, so that tests answer the
// dialogs themselves and nothing opens on a test machine.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/text/failure.hpp"

namespace kelvo {

class Desktop {
public:
    virtual ~Desktop() = default;

    // `done` gets the chosen path, or nothing when the user cancelled. It may run later, from
    // the event loop. Filters are "name (*.ext)" texts; no title. The dialog opens in
    // `folder`, or where it chooses itself when that is empty.
    using PathDone = std::function<void(std::optional<QString>)>;
    virtual void save_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                           PathDone done) = 0;
    virtual void open_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                           PathDone done) = 0;
    virtual void ask_yes_no(const QString& title, const QString& question, std::function<void(bool)> done) = 0;

    // Starts "xdg-open" with `target` as its only argument, without waiting; failures are
    // silent.
    virtual void open_with_desktop(const QString& target) = 0;

    // Puts plain text on the clipboard; why not, on failure.
    [[nodiscard]] virtual std::optional<Failure> set_clipboard_text(const QString& text) = 0;
};

} // namespace kelvo
