/*
 * A Desktop that answers every request at once with preset values and records what each call was
 * given. Controller code can then be tested without real dialogs, clipboard or file launching.
 */
#pragma once
// A desktop that answers the controller's dialogs at once and records what was asked.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/desktop/desktop.hpp"

namespace kelvo {

class FakeDesktop : public Desktop {
public:
    // The answer to the next file dialog; none = cancel.
    std::optional<QString> next_path;
    // The answer that ask_yes_no passes to its callback.
    bool next_answer = true;
    std::optional<Failure> clipboard_error;

    QStringList filters_seen;
    QString proposed_name_seen;
    QString folder_seen;
    int dialogs = 0;
    std::vector<QString> opened;
    QStringList questions_seen;
    QString clipboard;

    void save_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                   PathDone done) override
    {
        // Save dialogs go through the open path, so both count in dialogs and overwrite the same
        // recorded arguments.
        open_file(filters, proposed_name, folder, std::move(done));
    }
    void open_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                   PathDone done) override
    {
        ++dialogs;
        filters_seen = filters;
        proposed_name_seen = proposed_name;
        folder_seen = folder;
        // The callback runs before open_file returns and next_path is left unchanged, so one
        // preset answers every later dialog too.
        done(next_path);
    }
    void ask_yes_no(const QString& title, const QString& question, std::function<void(bool)> done) override
    {
        questions_seen.push_back(title + ": " + question);
        done(next_answer);
    }
    void open_with_desktop(const QString& target) override { opened.push_back(target); }
    [[nodiscard]] std::optional<Failure> set_clipboard_text(const QString& text) override
    {
        // While clipboard_error is set, the recorded clipboard text keeps its previous value.
        if (clipboard_error)
            return clipboard_error;
        clipboard = text;
        return std::nullopt;
    }
};

} // namespace kelvo
