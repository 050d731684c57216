// The light or dark scheme of what the window takes from Qt: the application palette and the
// flag the scroll bars read. The palette it gives Qt Quick's windows and popups is checked in
// the window's tests: a Qt Quick window made here would fix the scene graph of the whole test
// run, which the tests of the scene graph's choice need left open.
#include "app/desktop/colour_scheme.hpp"

#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace kelvo {
namespace {

const QColor night_window("#2b2d30");
const QColor night_button("#3c3f44");
const QColor day_window("#d9dce0");
const QColor day_button("#e6e8eb");
const QColor selection("#2f65ca");
const QColor selected_text("#ffffff");
const QColor list_selection("#5a7fc4");

TEST(ColourScheme, SetsTheApplicationsPaletteAndSaysWhenTheFlagChanges)
{
    ColourScheme scheme;
    QSignalSpy changes(&scheme, &ColourScheme::darkChanged);
    const bool desktop_dark = scheme.dark();

    scheme.set_scheme(!desktop_dark, night_window, night_button, selection, selected_text, list_selection);
    EXPECT_EQ(scheme.dark(), !desktop_dark);
    EXPECT_EQ(changes.size(), 1);
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), night_window);
    EXPECT_EQ(palette.color(QPalette::Button), night_button);
    EXPECT_EQ(palette.color(QPalette::Highlight), selection);
    EXPECT_EQ(palette.color(QPalette::HighlightedText), selected_text);

    // The same scheme again changes nothing; new colours under the same flag say nothing.
    scheme.set_scheme(!desktop_dark, night_window, night_button, selection, selected_text, list_selection);
    EXPECT_EQ(changes.size(), 1);
    scheme.set_scheme(!desktop_dark, day_window, night_button, selection, selected_text, list_selection);
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), day_window);
    EXPECT_EQ(changes.size(), 1);
    scheme.set_scheme(desktop_dark, day_window, day_button, selection, selected_text, list_selection);
    EXPECT_EQ(changes.size(), 2);
}

// From the first scheme on the palette is the window's, even one whose flag matches the
// desktop's; once the scheme goes, the desktop's palette comes back.
TEST(ColourScheme, TheFirstSchemeAlwaysTakesOverAndTheDesktopsComesBack)
{
    const QPalette desktop = QGuiApplication::palette();
    auto scheme = std::make_unique<ColourScheme>();
    QSignalSpy changes(scheme.get(), &ColourScheme::darkChanged);
    scheme->set_scheme(scheme->dark(), day_window, day_button, selection, selected_text, list_selection);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), day_window);
    scheme.reset();
    EXPECT_EQ(QGuiApplication::palette(), desktop);
}

} // namespace
} // namespace kelvo
