#pragma once
// `WindowChrome` in QML (module "Kelvo" 1.0): what the frameless main window needs of the
// window system and the application that QML cannot say itself: its icon (a picture kept in
// the program), its default font, and the interactive resize that a press on its border
// starts. The window declares it first, so that every text made after it starts from the
// default font.

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqml.h>

namespace kelvo {

class WindowChrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow* window READ window WRITE set_window NOTIFY windowChanged)
    // A picture in the program's resources (qrc:) or a file; applied to the window.
    Q_PROPERTY(QUrl icon READ icon WRITE set_icon NOTIFY iconChanged)
    // The font of every text that names no family or size of its own.
    Q_PROPERTY(QFont default_font READ default_font WRITE set_default_font NOTIFY default_fontChanged)

public:
    // Also makes the window's fields tell screen readers whether they take typing.
    explicit WindowChrome(QObject* parent = nullptr);

    QWindow* window() const { return window_; }
    void set_window(QWindow* window);
    QUrl icon() const { return icon_; }
    void set_icon(const QUrl& icon);
    QFont default_font() const { return default_font_; }
    void set_default_font(const QFont& font);

    // Hands the window to the window system's interactive resize by the pointer that is down,
    // along `edges` (Qt::Edges: two of them at a corner). False when there is no window, or
    // the window system offers no such resize or refuses it.
    Q_INVOKABLE bool start_resize(int edges);

Q_SIGNALS:
    void windowChanged();
    void iconChanged();
    void default_fontChanged();
    // A resize was asked for along `edges`, before the window system is asked.
    void resize_requested(int edges);

private:
    void apply_icon();

    QPointer<QWindow> window_;
    QUrl icon_;
    QFont default_font_;
};

} // namespace kelvo
