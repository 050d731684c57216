// The glow around the window's lamps, in the real window in both themes: every lit lamp (the
// header's connection lamp, the side page's lamp, the LOGGING dot, the status line's dot and a
// button's lamp) fades from its own colour just outside its rim to the plate behind it, and
// the plate shows again a few pixels further out.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

class LampHaloTest : public MainWindowFixture {
protected:
    // How much of `lamp` there is in `seen` over `plate`: 0 the plate alone, 1 the lamp's own
    // colour (the part of seen − plate that lies along lamp − plate).
    static double share(const QColor& seen, const QColor& lamp, const QColor& plate)
    {
        const double dr = lamp.red() - plate.red(), dg = lamp.green() - plate.green(), db = lamp.blue() - plate.blue();
        const double sr = seen.red() - plate.red(), sg = seen.green() - plate.green(), sb = seen.blue() - plate.blue();
        return (sr * dr + sg * dg + sb * db) / (dr * dr + dg * dg + db * db);
    }
};

struct Lamp {
    const char* what;
    // The lamp's disc, found in the window.
    std::function<QQuickItem*()> disc;
    // Which way from the disc there is nothing but the plate for a while: -1 left, +1 right.
    int side;
    QColor day, night;
};

TEST_F(LampHaloTest, LitLampsFadeIntoThePlateAroundThem)
{
    state.set_connected(false);
    state.set_logging(false);
    ASSERT_NO_FATAL_FAILURE(show_window());
    // The DEBUG page's tab lamp is lit while it is open, and the side page shows its lamp.
    click(item("debugTab"));
    settle();
    const auto named = [this](const char* name, const char* inner) {
        return [this, name, inner] { return inner == nullptr ? item(name) : item_in(item(name), inner); };
    };
    const auto tab_lamp = [this] {
        QQuickItem* lamp = item_in(item("debugTab"), "lamp")->property("item").value<QQuickItem*>();
        return lamp == nullptr ? nullptr : item_in(lamp, "body");
    };
    const std::vector<Lamp> lamps{
        {"header connection lamp", named("connectionLamp", nullptr), +1, QColor("#E5322D"), QColor("#FF4B4B")},
        {"side page lamp", named("sidePageLamp", "disc"), +1, QColor("#14C45A"), QColor("#39FF7A")},
        {"LOGGING dot", named("loggingDot", "disc"), +1, QColor("#E5322D"), QColor("#FF4B4B")},
        {"status line dot", named("connectionDot", "disc"), -1, QColor("#E5322D"), QColor("#FF4B4B")},
        {"DEBUG tab lamp", tab_lamp, -1, QColor("#14C45A"), QColor("#39FF7A")},
    };
    for (const bool day : {true, false}) {
        set_day(day);
        const QImage frame = grab();
        for (const Lamp& lamp : lamps) {
            SCOPED_TRACE(std::string(lamp.what) + (day ? " by day" : " at night"));
            QQuickItem* disc = lamp.disc();
            ASSERT_NE(disc, nullptr);
            const QRectF at = window_rect(disc);
            // Along the row through the disc's middle, pixel k outside the rim has its centre
            // k + 0.5 away from it.
            const int row = static_cast<int>(std::floor(at.center().y()));
            const int rim = lamp.side > 0 ? qRound(at.right()) : qRound(at.left()) - 1;
            const auto outside = [&](int k) { return frame.pixelColor(rim + lamp.side * k, row); };
            const QColor colour = day ? lamp.day : lamp.night;
            const QColor plate = outside(5);
            std::vector<double> shares;
            for (int k = 0; k <= 4; ++k)
                shares.push_back(share(outside(k), colour, plate));
            // Neither a solid disc of the lamp's colour nor no glow at all beside the rim ...
            EXPECT_GT(shares[0], 0.2) << outside(0).name().toStdString();
            EXPECT_LT(shares[0], 0.8) << outside(0).name().toStdString();
            // ... and weaker with every pixel outwards, until the plate shows.
            for (int k = 1; k <= 2; ++k)
                EXPECT_LT(shares[k], shares[k - 1] - 0.03) << k << " px out: " << outside(k).name().toStdString();
            EXPECT_LT(std::abs(shares[4]), 0.05) << outside(4).name().toStdString();
        }
    }
}

} // namespace
} // namespace kelvo
