#pragma once
// What the user types into Qt's own file dialog, taken as the user means it. Left alone, that
// dialog reads the File name field's text as URL text, so '%' escapes turn into other letters
// and '#' or '?' cut the name short (the field then shows only what was left of it); Enter in
// that field saves nothing; and its path field (Ctrl+L) ignores without a word any path that
// is not absolute, or that names nothing that is there.

#include <QString>

#include <functional>

class QObject;

namespace kelvo {

// The path `typed` names, as the user means it: an absolute path as it stands, "~" and "~/…"
// from the home folder, any other from `folder`. The result is clean: no "." or "..".
QString typed_path(const QString& typed, const QString& folder);

// Fits the dialog that Qt shows for the QML FileDialog `dialog`; called each time it has opened:
// - the File name field's text names the file character for character (see `typed_path`),
//   and the field goes on showing it as typed;
// - Enter in that field (the keypad's too) does what a click on the accept button does;
// - a path typed into the path field is taken as `typed_path` takes it; in a dialog that opens
//   a file, one that names nothing is said through `report` ("File does not exist: …"), and
//   the dialog stays for another try;
// - the highlighted row is the selected file, the one the accept button answers, as the
//   dialog opens and whenever the folder's listing changes under it.
// Nothing happens to a dialog that Qt has not built.
void fit_file_dialog(QObject* dialog, std::function<void(const QString&)> report);

} // namespace kelvo
