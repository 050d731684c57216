#pragma once
// `ColourScheme` in QML (module "Kelvo" 1.0): the light or dark scheme of what the window
// takes from Qt rather than drawing itself. The standard scroll bars read its flag; the
// application palette it keeps, which it also gives every Qt Quick window, makes Qt's own file
// and question dialogs light or dark with it. It starts from the desktop's scheme; the
// window's start-up sets it, with the theme's colours, from the day/night theme and keeps it
// in step with every change, so nothing of the window stays light at night.

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QtQml/qqml.h>

namespace kelvo {

class ColourScheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    explicit ColourScheme(QObject* parent = nullptr);
    // Gives the application back the desktop's palette, if this scheme replaced it.
    ~ColourScheme() override;

    bool dark() const { return dark_; }
    // Sets the flag, and the palette of the scheme on the application and its windows: Qt
    // derives every role from the window and the button colour; the selection is given, and
    // so is the colour of the selected row in the list of Qt's file dialog, which that dialog
    // would otherwise blend faintly from the selection.
    Q_INVOKABLE void set_scheme(bool dark, const QColor& window, const QColor& button, const QColor& highlight,
                                const QColor& highlighted_text, const QColor& list_selection);
    // Gives the scheme's palette to the windows and the popups built in them since: a dialog
    // that Qt builds on its first opening. Nothing until the scheme was first set.
    Q_INVOKABLE void apply() const;

Q_SIGNALS:
    void darkChanged();

private:
    bool dark_;
    bool palette_set_ = false;
    QPalette palette_;
    QPalette list_palette_; // the palette of the file dialog's list
};

} // namespace kelvo
