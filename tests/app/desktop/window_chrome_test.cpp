// What the frameless window asks of the window system and the application through
// WindowChrome: its icon, its default font and the resize a press on its border starts.
#include "app/desktop/window_chrome.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QWindow>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

// A resize with no window asked for is still reported, then refused.
TEST(WindowChrome, AResizeIsReportedEvenWhenThereIsNoWindowToResize)
{
    WindowChrome chrome;
    QSignalSpy requests(&chrome, &WindowChrome::resize_requested);
    EXPECT_FALSE(chrome.start_resize(Qt::TopEdge | Qt::LeftEdge));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].at(0).toInt(), Qt::TopEdge | Qt::LeftEdge);
}

TEST(WindowChrome, TheDefaultFontBecomesTheApplicationsFont)
{
    const QFont before = QGuiApplication::font();
    WindowChrome chrome;
    QSignalSpy changes(&chrome, &WindowChrome::default_fontChanged);
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(17);
    chrome.set_default_font(font);
    chrome.set_default_font(font);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(QGuiApplication::font().family(), "Serif");
    EXPECT_EQ(QGuiApplication::font().pixelSize(), 17);
    QGuiApplication::setFont(before);
}

// The icon reaches the window whichever of the two is given first, and follows a new window.
TEST(WindowChrome, TheIconReachesTheWindowWhicheverComesFirst)
{
    TempDir dir;
    const QString picture = QString::fromStdString(dir.file("icon.png").string());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));

    WindowChrome chrome;
    QSignalSpy icons(&chrome, &WindowChrome::iconChanged);
    QSignalSpy windows(&chrome, &WindowChrome::windowChanged);
    QWindow first;
    chrome.set_icon(QUrl::fromLocalFile(picture));
    chrome.set_icon(QUrl::fromLocalFile(picture));
    EXPECT_EQ(icons.size(), 1);
    chrome.set_window(&first);
    EXPECT_FALSE(first.icon().isNull());

    QWindow second;
    chrome.set_window(&second);
    chrome.set_window(&second);
    EXPECT_EQ(windows.size(), 2);
    EXPECT_FALSE(second.icon().isNull());
    EXPECT_EQ(second.icon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
}

} // namespace
} // namespace kelvo
