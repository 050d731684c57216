#include "app/logview/log_canvas.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "app/logview/image_node.hpp"
#include "app/logview/log_canvas_accessible.hpp"

namespace kelvo {
namespace {

int clamped_int(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

LogCanvas::LogCanvas(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    font_.setPixelSize(14);
    install_log_canvas_accessibility();
}

void LogCanvas::set_rows(QObject* rows)
{
    auto* model = qobject_cast<LogModel*>(rows);
    if (model_ == model)
        return;
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        auto repaint = [this] {
            update();
            log_canvas_rows_changed(this);
        };
        connect(model_, &QAbstractItemModel::dataChanged, this, repaint);
        connect(model_, &QAbstractItemModel::rowsInserted, this, repaint);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, repaint);
        connect(model_, &QAbstractItemModel::modelReset, this, repaint);
        connect(model_, &QAbstractItemModel::layoutChanged, this, repaint);
    }
    update();
    emit rowsChanged();
}

void LogCanvas::set_offset_y(qreal y)
{
    if (offset_y_ == y)
        return;
    assign(offset_y_, y, &LogCanvas::offset_yChanged);
    // Other rows are in view now.
    log_canvas_rows_changed(this);
}

bool LogCanvas::in_selection(int row) const
{
    return sel_start_row_ >= 0 && row >= sel_start_row_ && row <= sel_end_row_;
}

int LogCanvas::first_column() const
{
    return std::max(0, clamped_int(std::floor((offset_x_ - margin) / char_width_)));
}

int LogCanvas::last_column() const
{
    return clamped_int(std::ceil((offset_x_ + width() - margin) / char_width_) + 1);
}

std::vector<LogCanvas::Piece> LogCanvas::drawn_pieces(int row) const
{
    std::vector<Piece> pieces;
    pieces.reserve(3);
    if (!model_ || row < 0 || static_cast<std::size_t>(row) >= model_->size())
        return pieces;
    const LogLine& line = model_->at(static_cast<std::size_t>(row));
    const std::array<LogModel::DrawnText, 3> texts = model_->drawn_row(static_cast<std::size_t>(row),
                                                                        first_column(), last_column());
    QColor prefix_colour = text_colour_;
    if (line.channel == 0 && in_selection(row) && selected_prefix_colour_.isValid())
        prefix_colour = selected_prefix_colour_;
    else if (line.channel >= 0 && line.channel < prefix_colours_.size())
        prefix_colour = prefix_colours_[line.channel];
    const QColor colours[3] = {time_colour_, prefix_colour, text_colour_};
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].text.isEmpty())
            pieces.push_back(Piece{margin + texts[i].column * char_width_ - offset_x_, colours[i], texts[i].text});
    return pieces;
}

QRectF LogCanvas::band_of(int row) const
{
    if (!model_ || !in_selection(row) || static_cast<std::size_t>(row) >= model_->size())
        return {};
    const int count = model_->widest_row(row, row);
    const int start = row == sel_start_row_ ? sel_start_col_ : 0;
    const int end = row == sel_end_row_ ? std::min(sel_end_col_, count) : count;
    if (end <= start)
        return {};
    // Whole pixels, those whose left edge the band covers, as the window's other rectangles
    // fall on pixels: the band's edges between columns do not depend on how it is drawn.
    const qreal left = std::ceil(margin + start * char_width_ - offset_x_);
    const qreal right = std::ceil(margin + end * char_width_ - offset_x_);
    if (right <= left)
        return {};
    return {left, row * row_height - offset_y_, right - left, static_cast<qreal>(row_height)};
}

int LogCanvas::first_row_in_view() const
{
    const int count = model_ ? model_->count() : 0;
    return std::clamp(clamped_int(std::floor(offset_y_ / row_height)), 0, count);
}

int LogCanvas::rows_in_view() const
{
    const int count = model_ ? model_->count() : 0;
    const int first = first_row_in_view();
    return std::clamp(clamped_int(std::ceil((offset_y_ + height()) / row_height)), first, count) - first;
}

QRectF LogCanvas::row_rect(int row) const
{
    const int columns = model_ && row >= 0 && row < model_->count() ? model_->widest_row(row, row) : 0;
    return {-offset_x_, row * row_height - offset_y_, std::max(width() + offset_x_, margin + columns * char_width_),
            static_cast<qreal>(row_height)};
}

QRectF LogCanvas::text_rect(int row, int part) const
{
    if (!model_ || row < 0 || row >= model_->count() || part < 0 || part > 2)
        return {};
    const LogLine& line = model_->at(static_cast<std::size_t>(row));
    const QString* texts[3] = {&line.time, &line.prefix, &line.text};
    // With no column in view nothing is cut, but each text still says where it begins.
    const auto starts = model_->drawn_row(static_cast<std::size_t>(row), 0, 0);
    const int start = starts[static_cast<std::size_t>(part)].column;
    return {margin + start * char_width_ - offset_x_, row * row_height - offset_y_,
            model_->columns(*texts[part]) * char_width_, static_cast<qreal>(row_height)};
}

bool LogCanvas::DrawnRow::looks_like(const DrawnRow& other) const
{
    if (background != other.background || band_colour != other.band_colour || band.x() != other.band.x()
        || band.width() != other.band.width() || pieces.size() != other.pieces.size())
        return false;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].x != other.pieces[i].x || pieces[i].colour != other.pieces[i].colour
            || pieces[i].text != other.pieces[i].text)
            return false;
    return true;
}

LogCanvas::DrawnRow LogCanvas::row_look(int row) const
{
    DrawnRow look;
    look.pieces = drawn_pieces(row);
    look.top = row * row_height - offset_y_;
    if (row == hover_row_)
        look.background = hover_colour_;
    look.band = band_of(row);
    if (!look.band.isEmpty())
        look.band_colour = band_colour_;
    return look;
}

void LogCanvas::draw(QImage& image, const QImage& last)
{
    const qreal ratio = image.devicePixelRatio();
    const int height_px = image.height();
    const int width_px = image.width();
    std::vector<DrawnRow> rows;
    if (model_ && char_width_ > 0) {
        const int first = first_row_in_view();
        rows.reserve(static_cast<std::size_t>(std::max(0, rows_in_view())));
        for (int row = first; row < first + rows_in_view(); ++row)
            rows.push_back(row_look(row));
    }
    const bool can_copy = !last_rows_.empty() && last_size_ == image.size() && last_ratio_ == ratio
                          && last_font_ == font_ && last.width() >= width_px && last.height() >= height_px;
    // A row's strip of whole device pixels, or an empty range when it does not fall on them.
    auto strip = [&](qreal top) -> std::pair<int, int> {
        const qreal y = top * ratio;
        const qreal h = row_height * ratio;
        if (std::abs(y - std::round(y)) > 1e-6 || std::abs(h - std::round(h)) > 1e-6)
            return {0, 0};
        return {static_cast<int>(std::round(y)), static_cast<int>(std::round(h))};
    };

    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Above the first row and below the last, nothing.
    const qreal rows_top = rows.empty() ? height() : rows.front().top;
    const qreal rows_bottom = rows.empty() ? height() : rows.back().top + row_height;
    if (rows_top > 0)
        painter.fillRect(QRectF(0, 0, width(), rows_top), Qt::transparent);
    if (rows_bottom < height())
        painter.fillRect(QRectF(0, rows_bottom, width(), height() - rows_bottom), Qt::transparent);

    painter.setFont(font_);
    if (ascii_.font() != font_)
        ascii_ = AsciiGlyphs(font_);
    // A row's text is centred in its 19 px, as a text item of that height centres its line.
    const QFontMetricsF metrics(font_);
    const qreal baseline = (row_height - metrics.height()) / 2 + metrics.ascent();
    std::size_t next_last = 0;
    for (const DrawnRow& row : rows) {
        bool copied = false;
        if (can_copy) {
            for (std::size_t j = next_last; j < last_rows_.size() && !copied; ++j) {
                if (!last_rows_[j].looks_like(row))
                    continue;
                const auto [to, rows_px] = strip(row.top);
                const auto [from, from_px] = strip(last_rows_[j].top);
                const int begin = std::max(0, to);
                const int end = std::min(height_px, to + rows_px);
                if (rows_px == 0 || from_px != rows_px || from + (begin - to) < 0
                    || from + (end - to) > height_px)
                    continue;
                for (int y = begin; y < end; ++y)
                    std::memcpy(image.scanLine(y), last.constScanLine(from + (y - to)),
                                static_cast<std::size_t>(width_px) * 4);
                next_last = j + 1;
                copied = true;
            }
        }
        if (copied)
            continue;
        // Drawn within its own strip, so that what a copied row holds is exactly its own.
        const QRectF box(0, row.top, width(), row_height);
        painter.save();
        painter.setClipRect(box);
        painter.fillRect(box, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (row.background.isValid())
            painter.fillRect(box, row.background);
        if (!row.band.isEmpty())
            painter.fillRect(row.band, row.band_colour);
        // On whole pixels at one pixel a unit, printable ASCII goes straight into the image
        // from glyph images drawn once, cut to the strip the painter's clip gives.
        const auto [strip_top, strip_px] = strip(row.top);
        const bool put_directly = ratio == 1 && strip_px > 0 && painter.deviceTransform().isIdentity();
        const QRect strip_rect(0, strip_top, qRound(width()), strip_px);
        for (const Piece& piece : row.pieces) {
            const QPointF at(piece.x, row.top + baseline);
            if (put_directly && ascii_.put(image, strip_rect, at, piece.text, piece.colour))
                continue;
            painter.setPen(piece.colour);
            if (!ascii_.draw(painter, at, piece.text))
                painter.drawText(at, piece.text);
        }
        painter.restore();
    }
    painter.end();
    last_rows_ = std::move(rows);
    last_size_ = image.size();
    last_ratio_ = ratio;
    last_font_ = font_;
}

QSGNode* LogCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const ItemPixels pixels = item_pixels(*this);
    if (!pixels.drawable()) {
        last_rows_.clear();
        delete old;
        return nullptr;
    }
    const QSize size = pixels.size;
    const qreal ratio = pixels.ratio;
    // The rows are drawn on a layer of their own, copying what looks as before from the
    // last frame's layer, then laid over the screen: the frame is opaque, so the renderer
    // paints nothing beneath it. The frame shown now and its layer are the other pair, no
    // longer drawn into, so painting this pair shares nothing and copies nothing. The images
    // only ever grow: the rows area loses and gets back the horizontal bar's strip whenever a
    // row wider than the view comes and goes, and new memory for every such frame would cost
    // more than drawing it.
    const int pair = next_frame_;
    next_frame_ = 1 - next_frame_;
    auto grown = [&](QImage& store, QImage::Format format) {
        if (store.width() < size.width() || store.height() < size.height())
            store = QImage(size.expandedTo(store.size()), format);
        QImage view(store.bits(), size.width(), size.height(), store.bytesPerLine(), format);
        view.setDevicePixelRatio(ratio);
        return view;
    };
    QImage layer = grown(layers_[pair], QImage::Format_ARGB32_Premultiplied);
    const QImage& last = layers_[1 - pair];
    draw(layer, QImage(last.constBits(), last.width(), last.height(), last.bytesPerLine(), last.format()));
    QImage image = grown(frames_[pair], QImage::Format_RGB32);
    {
        QPainter painter(&image);
        screen_beneath_.paint(painter, QRectF(0, 0, width(), height()), screen_.rect,
                              GlowLook{screen_.centre, screen_.edge, screen_.backdrop}, ratio);
        painter.drawImage(QPointF(0, 0), layer);
    }
    QSGNode* node = image_node(*this, old, image);
    if (!node) // no scene graph yet: nothing shown, so nothing to copy from next time
        last_rows_.clear();
    return node;
}

} // namespace kelvo
