#pragma once
// The screen of one scope card, painted: the round-cornered screen face with its radial
// glow, the graticule (10 x 8 major divisions, the centre lines stronger, minor ticks along
// the two centre lines), the curve of the series and a dot on every plotted sample. Painted
// in C++ because custom scene-graph geometry, shapes and radial gradients draw nothing on the
// software renderer the headless tests use. The value and time labels are QML texts over and
// under it, so that a screen reader finds them.
//
// QML type `ScopePlot` of module "Kelvo":
//   path:   the curve as the series model hands it over: points in a 1000 x 1000 box,
//           stretched to the item (the two axes scale apart; the stroke stays 2 px wide);
//   points: a list model whose rows answer the roles "x" and "y" (the unit square, x from the
//           left, y down from the top): one dot each;
//   radius: the screen's corner radius;
//   screen_centre_colour, screen_edge_colour: the face's radial gradient, centre outwards;
//   major_colour, centre_colour, minor_colour: the graticule's lines and ticks;
//   curve_colour, dot_colour.

#include <QAbstractItemModel>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "app/scope/scope_series.hpp"
#include "app/scope/scope_stroke_band.hpp"

namespace kelvo {

// The curve drawn: one line through its points in the 1000 x 1000 box.
struct ScopeCurve {
    std::vector<QPointF> points;
};

class ScopePlot : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelvo::ScopeSeriesPath path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(QAbstractItemModel* points READ points WRITE set_points NOTIFY pointsChanged)
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY lookChanged)
    Q_PROPERTY(QColor screen_centre_colour MEMBER screen_centre_ WRITE set_screen_centre_colour NOTIFY lookChanged)
    Q_PROPERTY(QColor screen_edge_colour MEMBER screen_edge_ WRITE set_screen_edge_colour NOTIFY lookChanged)
    Q_PROPERTY(QColor major_colour MEMBER major_ WRITE set_major_colour NOTIFY lookChanged)
    Q_PROPERTY(QColor centre_colour MEMBER centre_ WRITE set_centre_colour NOTIFY lookChanged)
    Q_PROPERTY(QColor minor_colour MEMBER minor_ WRITE set_minor_colour NOTIFY lookChanged)
    Q_PROPERTY(QColor curve_colour MEMBER curve_colour_ WRITE set_curve_colour NOTIFY lookChanged)
    Q_PROPERTY(QColor dot_colour MEMBER dot_ WRITE set_dot_colour NOTIFY lookChanged)

public:
    explicit ScopePlot(QQuickItem* parent = nullptr);

    ScopeSeriesPath path() const { return path_; }
    void set_path(const ScopeSeriesPath& path);
    QAbstractItemModel* points() const { return points_.data(); }
    void set_points(QAbstractItemModel* model);
    qreal radius() const { return radius_; }
    void set_radius(qreal radius);
    void set_screen_centre_colour(const QColor& c) { set_look(screen_centre_, c, true); }
    void set_screen_edge_colour(const QColor& c) { set_look(screen_edge_, c, true); }
    void set_major_colour(const QColor& c) { set_look(major_, c, true); }
    void set_centre_colour(const QColor& c) { set_look(centre_, c, true); }
    void set_minor_colour(const QColor& c) { set_look(minor_, c, true); }
    void set_curve_colour(const QColor& c) { set_look(curve_colour_, c, false); }
    void set_dot_colour(const QColor& c) { set_look(dot_, c, false); }

    // The curve drawn, in the 1000 x 1000 box (for tests).
    const ScopeCurve& curve() const { return curve_; }

    void paint(QPainter* painter) override;

    // A long line stroked with the painter's pen in overlapping pieces, which draws what one
    // stroke draws but for the antialiasing where pieces overlap: how the plot draws a curve
    // with few points a pixel column.
    static void stroke_in_pieces(QPainter* painter, const QPolygonF& line);

Q_SIGNALS:
    void pathChanged();
    void pointsChanged();
    void lookChanged();

private:
    void set_look(QColor& cell, const QColor& value, bool background);
    // The face and graticule, drawn once per size and look and then copied.
    const QImage& background(const QSize& size);
    void paint_curve(QPainter* painter, double width, double height);
    void paint_dots(QPainter* painter, double width, double height) const;

    ScopeSeriesPath path_;
    ScopeCurve curve_;
    // Kept from one paint to the next, so that painting allocates nothing new.
    QPolygonF line_;
    ScopeStrokeBand band_;
    QImage band_image_;
    QPointer<QAbstractItemModel> points_;
    QList<QMetaObject::Connection> watching_;
    qreal radius_ = 0;
    // Transparent until set: the window binds every one to the theme before the first paint.
    QColor screen_centre_{Qt::transparent};
    QColor screen_edge_{Qt::transparent};
    QColor major_{Qt::transparent};
    QColor centre_{Qt::transparent};
    QColor minor_{Qt::transparent};
    QColor curve_colour_{Qt::transparent};
    QColor dot_{Qt::transparent};
    QImage background_;
    bool background_stale_ = true;
};

} // namespace kelvo
