#include "app/desktop/colour_scheme.hpp"

#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPalette>
#include <QQuickWindow>
#include <QVariant>
#include <QWindow>

#include <utility>

namespace kelvo {

namespace {

// The palette the application had before any scheme replaced it: the desktop's own.
const QPalette& desktop_palette()
{
    static const QPalette palette = QGuiApplication::palette();
    return palette;
}

// Writes each colour of `palette`, in each of its groups, into the QML palette that `holder`
// (a window or a popup) carries, whose colours are named as the roles are.
void dress(QObject* holder, const QPalette& palette)
{
    auto* quick_palette = holder->property("palette").value<QObject*>();
    if (quick_palette == nullptr)
        return;
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active", QPalette::Active}, {"inactive", QPalette::Inactive}, {"disabled", QPalette::Disabled}};
    for (const auto& [group_name, group] : groups) {
        auto* colours = quick_palette->property(group_name).value<QObject*>();
        if (colours == nullptr)
            continue;
        for (int k = 0; k < roles.keyCount(); ++k) {
            const auto role = static_cast<QPalette::ColorRole>(roles.value(k));
            if (role == QPalette::NoRole || role >= QPalette::NColorRoles)
                continue;
            QByteArray name(roles.key(k));
            name[0] = static_cast<char>(QChar::toLower(static_cast<char16_t>(name[0])));
            colours->setProperty(name.constData(), palette.color(group, role));
        }
    }
}

// Qt Quick's controls, Qt's own dialogs among them, take their colours from their window's
// palette and, for every colour it does not name, from the style's fixed light palette, never
// from the application's. So every Qt Quick window is given every colour of `palette`, and so
// is every popup already built in it: a popup takes the window's colours when it is built and
// does not follow them while it is closed. The bar of folders in Qt's file dialog draws on a
// plain white plate whatever the palette, in the window-text colour, which is light in the
// dark scheme: its plate is given the base colour, on which that text is meant to be read.
// The list of the file dialog takes `list_palette`.
void dress_windows(const QPalette& palette, const QPalette& list_palette)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (qobject_cast<QQuickWindow*>(window) == nullptr)
            continue;
        dress(window, palette);
        for (QObject* child : window->findChildren<QObject*>()) {
            if (child->inherits("QQuickPopup"))
                dress(child, palette);
            else if (child->objectName() == QLatin1String("fileDialogListView"))
                dress(child, list_palette);
            else if (child->inherits("QQuickFolderBreadcrumbBar"))
                if (auto* plate = child->property("background").value<QObject*>())
                    plate->setProperty("color", palette.color(QPalette::Base));
        }
    }
}

} // namespace

ColourScheme::ColourScheme(QObject* parent)
    : QObject(parent), dark_(desktop_palette().color(QPalette::Window).lightness() < 128)
{
}

ColourScheme::~ColourScheme()
{
    if (palette_set_)
        QGuiApplication::setPalette(desktop_palette());
}

void ColourScheme::set_scheme(bool dark, const QColor& window, const QColor& button, const QColor& highlight,
                              const QColor& highlighted_text, const QColor& list_selection)
{
    QPalette palette(button, window);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlighted_text);
    // The file dialog's row shows a blend of its light colour with a touch of the selection,
    // too faint to see on a light plate: with both the same colour, the row shows that colour.
    QPalette list_palette = palette;
    list_palette.setColor(QPalette::Light, list_selection);
    list_palette.setColor(QPalette::Highlight, list_selection);
    // The first scheme is set even when it matches: from then on the scheme is the window's,
    // not the desktop's.
    if (palette_set_ && dark == dark_ && palette == palette_ && list_palette == list_palette_)
        return;
    const bool changed = dark != dark_;
    QGuiApplication::setPalette(palette);
    palette_ = palette;
    list_palette_ = list_palette;
    palette_set_ = true;
    dark_ = dark;
    apply();
    if (changed)
        Q_EMIT darkChanged();
}

void ColourScheme::apply() const
{
    if (palette_set_)
        dress_windows(palette_, list_palette_);
}

} // namespace kelvo
