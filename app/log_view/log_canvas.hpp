#pragma once
// The live log's rows as one painted item: the hover background, the selection band and each
// row's time, coloured prefix and text, on the rows' grid (row r at r × row_height, column c
// at margin + c × char_width, both less the scroll offsets).
//
// A board at full speed changes every row in view on every poll tick. Drawn as three text
// items per row, each tick handed every row its new texts, laid them out and rebuilt their
// scene nodes: most of the program's time at 600 KB/s. Painted here, a tick costs one pass
// of drawText over the rows in view. The list of rows above it still gives screen readers
// their rows, the hover and the tip.
//
// With the software renderer the rows are painted where the window is painted, by a node of
// their own; with a GPU they are painted into one of two images kept from frame to frame and
// handed to the scene graph as a texture. A painted item would copy its whole image before
// every paint (the scene graph holds the last one) and take fresh pages for it: at 30 ticks a
// second that cost more than the drawing.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "app/log_view/log_model.hpp"
#include "app/log_view/rows_painter.hpp"
#include "app/log_view/screen_glow.hpp"

namespace kelvo {

class LogCanvas : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LogCanvas)
    Q_PROPERTY(QObject* rows READ rows WRITE set_rows NOTIFY rowsChanged)
    Q_PROPERTY(QFont font READ font WRITE set_font NOTIFY fontChanged)
    Q_PROPERTY(qreal char_width MEMBER char_width_ WRITE set_char_width NOTIFY char_widthChanged)
    Q_PROPERTY(qreal offset_x MEMBER offset_x_ WRITE set_offset_x NOTIFY offset_xChanged)
    Q_PROPERTY(qreal offset_y MEMBER offset_y_ WRITE set_offset_y NOTIFY offset_yChanged)
    Q_PROPERTY(int hover_row MEMBER hover_row_ WRITE set_hover_row NOTIFY hover_rowChanged)
    Q_PROPERTY(int sel_start_row MEMBER sel_start_row_ WRITE set_sel_start_row NOTIFY selectionChanged)
    Q_PROPERTY(int sel_start_col MEMBER sel_start_col_ WRITE set_sel_start_col NOTIFY selectionChanged)
    Q_PROPERTY(int sel_end_row MEMBER sel_end_row_ WRITE set_sel_end_row NOTIFY selectionChanged)
    Q_PROPERTY(int sel_end_col MEMBER sel_end_col_ WRITE set_sel_end_col NOTIFY selectionChanged)
    Q_PROPERTY(QColor hover_colour MEMBER hover_colour_ WRITE set_hover_colour NOTIFY coloursChanged)
    Q_PROPERTY(QColor band_colour MEMBER band_colour_ WRITE set_band_colour NOTIFY coloursChanged)
    Q_PROPERTY(QColor time_colour MEMBER time_colour_ WRITE set_time_colour NOTIFY coloursChanged)
    Q_PROPERTY(QColor text_colour MEMBER text_colour_ WRITE set_text_colour NOTIFY coloursChanged)
    // The prefix's colour by channel; a channel past the list takes text_colour.
    Q_PROPERTY(QList<QColor> prefix_colours MEMBER prefix_colours_ WRITE set_prefix_colours NOTIFY coloursChanged)
    // The colour of channel 0's prefix on a selected row.
    Q_PROPERTY(QColor selected_prefix_colour MEMBER selected_prefix_colour_ WRITE set_selected_prefix_colour NOTIFY
                   coloursChanged)
    // The screen the rows lie on, drawn under them so that the rows are opaque and the
    // renderer need not paint the screen beneath them on every frame: a radial glow from the
    // centre colour to the edge colour over the whole screen (screen_rect, in the item's
    // coordinates), its corners rounded 2 px over the backdrop colour.
    Q_PROPERTY(QRectF screen_rect READ screen_rect WRITE set_screen_rect NOTIFY screenChanged)
    Q_PROPERTY(QColor glow_centre READ glow_centre WRITE set_glow_centre NOTIFY screenChanged)
    Q_PROPERTY(QColor glow_edge READ glow_edge WRITE set_glow_edge NOTIFY screenChanged)
    Q_PROPERTY(QColor backdrop_colour READ backdrop_colour WRITE set_backdrop_colour NOTIFY screenChanged)
    // The rows' grid, for the view that scrolls them and maps the pointer onto them.
    Q_PROPERTY(int row_height READ grid_row_height CONSTANT)
    Q_PROPERTY(int margin READ grid_margin CONSTANT)
public:
    static constexpr int row_height = 19;
    static constexpr int margin = 8;
    static int grid_row_height() { return row_height; }
    static int grid_margin() { return margin; }

    explicit LogCanvas(QQuickItem* parent = nullptr);

    QObject* rows() const { return model_; }
    void set_rows(QObject* rows);
    QFont font() const { return font_; }
    void set_font(const QFont& font) { assign(font_, font, &LogCanvas::fontChanged); }
    void set_char_width(qreal w) { assign(char_width_, w, &LogCanvas::char_widthChanged); }
    void set_offset_x(qreal x) { assign(offset_x_, x, &LogCanvas::offset_xChanged); }
    void set_offset_y(qreal y);
    void set_hover_row(int row) { assign(hover_row_, row, &LogCanvas::hover_rowChanged); }
    void set_sel_start_row(int v) { assign(sel_start_row_, v, &LogCanvas::selectionChanged); }
    void set_sel_start_col(int v) { assign(sel_start_col_, v, &LogCanvas::selectionChanged); }
    void set_sel_end_row(int v) { assign(sel_end_row_, v, &LogCanvas::selectionChanged); }
    void set_sel_end_col(int v) { assign(sel_end_col_, v, &LogCanvas::selectionChanged); }
    void set_hover_colour(const QColor& c) { assign(hover_colour_, c, &LogCanvas::coloursChanged); }
    void set_band_colour(const QColor& c) { assign(band_colour_, c, &LogCanvas::coloursChanged); }
    void set_time_colour(const QColor& c) { assign(time_colour_, c, &LogCanvas::coloursChanged); }
    void set_text_colour(const QColor& c) { assign(text_colour_, c, &LogCanvas::coloursChanged); }
    void set_selected_prefix_colour(const QColor& c) { assign(selected_prefix_colour_, c, &LogCanvas::coloursChanged); }
    void set_prefix_colours(const QList<QColor>& c) { assign(prefix_colours_, c, &LogCanvas::coloursChanged); }
    QRectF screen_rect() const { return screen_.rect; }
    QColor glow_centre() const { return screen_.centre; }
    QColor glow_edge() const { return screen_.edge; }
    QColor backdrop_colour() const { return screen_.backdrop; }
    void set_screen_rect(const QRectF& r) { assign(screen_.rect, r, &LogCanvas::screenChanged); }
    void set_glow_centre(const QColor& c) { assign(screen_.centre, c, &LogCanvas::screenChanged); }
    void set_glow_edge(const QColor& c) { assign(screen_.edge, c, &LogCanvas::screenChanged); }
    void set_backdrop_colour(const QColor& c) { assign(screen_.backdrop, c, &LogCanvas::screenChanged); }

    // One text of a row as drawn: its x in the item, its colour and the characters drawn.
    using Piece = RowPiece;
    // What row `row` draws now, empty texts left out: the rows below paint() and the tests
    // both read it.
    std::vector<Piece> drawn_pieces(int row) const;
    // The band under the selected columns of `row` in the item's x, or an empty rectangle.
    QRectF band_of(int row) const;

    // For screen readers: the model, the rows at least partly in view (the first and how
    // many), and where one of a row's texts (0 time, 1 prefix, 2 line) lies in the item.
    LogModel* model() const { return model_; }
    int first_row_in_view() const;
    int rows_in_view() const;
    QRectF text_rect(int row, int part) const;

signals:
    void rowsChanged();
    void fontChanged();
    void char_widthChanged();
    void offset_xChanged();
    void offset_yChanged();
    void hover_rowChanged();
    void selectionChanged();
    void coloursChanged();
    void screenChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    // Follows where its window sends the keys, for screen readers.
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void fill_pieces(int row, std::vector<Piece>& pieces) const;
    // Sets `frame` to what the item shows now, in the memory it already holds.
    void fill_frame(RowsFrame& frame) const;

    // Sets a property that changes what is drawn: the item is drawn again and `changed` told.
    template <typename T>
    void assign(T& field, const T& value, void (LogCanvas::*changed)())
    {
        if (field == value)
            return;
        field = value;
        update();
        emit(this->*changed)();
    }
    bool in_selection(int row) const;
    // The columns in view: from the first (inclusive) to the last (exclusive).
    int first_column() const;
    int last_column() const;

    QPointer<LogModel> model_;
    QMetaObject::Connection focus_watch_;
    bool held_keys_ = false; // what screen readers were last told
    QFont font_;
    AsciiGlyphs ascii_; // for font_
    qreal char_width_ = 8;
    qreal offset_x_ = 0;
    qreal offset_y_ = 0;
    int hover_row_ = -1;
    int sel_start_row_ = -1;
    int sel_start_col_ = 0;
    int sel_end_row_ = -1;
    int sel_end_col_ = 0;
    QColor hover_colour_;
    QColor band_colour_;
    QColor time_colour_;
    QColor text_colour_;
    QColor selected_prefix_colour_;
    QList<QColor> prefix_colours_;
    struct Screen {
        QRectF rect;
        QColor centre;
        QColor edge;
        QColor backdrop;
    };
    Screen screen_;
    // Painting into images, for a renderer that takes textures: the frame drawn next and the
    // one the scene graph shows now.
    RowsPainter painter_;
    // Filled for the next frame, then traded for the last one: no new memory a frame.
    RowsFrame spare_frame_;
    QImage frames_[2];
    int next_frame_ = 0;
};

} // namespace kelvo
