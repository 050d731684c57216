#include "app/log_view/log_canvas.hpp"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/log_view/image_node.hpp"
#include "app/log_view/log_canvas_accessible.hpp"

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
        connect(model_, &LogModel::revisionChanged, this, repaint);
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

void LogCanvas::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        disconnect(focus_watch_);
        if (value.window != nullptr)
            focus_watch_ = connect(value.window, &QQuickWindow::activeFocusItemChanged, this, [this] {
                // Told only when the log takes or leaves the keys, not at every move elsewhere.
                if (const bool held = log_canvas_holds_keys(this); held != held_keys_) {
                    held_keys_ = held;
                    log_canvas_focus_changed(this);
                }
            });
    }
    QQuickItem::itemChange(change, value);
}

bool LogCanvas::in_selection(int row) const
{
    return sel_start_row_ >= 0 && row >= sel_start_row_ && row <= sel_end_row_;
}

int LogCanvas::first_column() const { return std::max(0, clamped_int(std::floor((offset_x_ - margin) / char_width_))); }

int LogCanvas::last_column() const { return clamped_int(std::ceil((offset_x_ + width() - margin) / char_width_) + 1); }

std::vector<LogCanvas::Piece> LogCanvas::drawn_pieces(int row) const
{
    std::vector<Piece> pieces;
    fill_pieces(row, pieces);
    return pieces;
}

void LogCanvas::fill_pieces(int row, std::vector<Piece>& pieces) const
{
    pieces.clear();
    if (!model_ || row < 0 || static_cast<std::size_t>(row) >= model_->size())
        return;
    const LogLine& line = model_->at(static_cast<std::size_t>(row));
    const std::array<LogModel::DrawnText, 3> texts =
        model_->drawn_row(static_cast<std::size_t>(row), first_column(), last_column());
    QColor prefix_colour = text_colour_;
    if (line.channel == 0 && in_selection(row) && selected_prefix_colour_.isValid())
        prefix_colour = selected_prefix_colour_;
    else if (line.channel >= 0 && line.channel < prefix_colours_.size())
        prefix_colour = prefix_colours_[line.channel];
    const QColor colours[3] = {time_colour_, prefix_colour, text_colour_};
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].text.isEmpty())
            pieces.push_back(Piece{margin + texts[i].column * char_width_ - offset_x_, colours[i], texts[i].text});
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

void LogCanvas::fill_frame(RowsFrame& frame) const
{
    frame.size = QSizeF(width(), height());
    frame.ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    frame.font = font_;
    frame.row_height = row_height;
    const int first = first_row_in_view();
    const int count = model_ && char_width_ > 0 ? rows_in_view() : 0;
    frame.rows.resize(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const int row = first + i;
        RowLook& look = frame.rows[static_cast<std::size_t>(i)];
        fill_pieces(row, look.pieces);
        look.top = row * row_height - offset_y_;
        look.background = row == hover_row_ ? hover_colour_ : QColor();
        look.band = band_of(row);
        look.band_colour = look.band.isEmpty() ? QColor() : band_colour_;
    }
    frame.screen = screen_.rect;
    frame.glow = GlowLook{screen_.centre, screen_.edge, screen_.backdrop};
}

QSGNode* LogCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const ItemPixels pixels = item_pixels(*this);
    if (!pixels.drawable()) {
        delete old;
        return nullptr;
    }
    // The software renderer paints the window into an image of its own: the rows go straight
    // into it.
    if (pixels.window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* node = old && old->type() == QSGNode::RenderNodeType ? static_cast<RowsNode*>(old) : nullptr;
        if (node == nullptr) {
            delete old;
            node = new RowsNode(pixels.window);
        }
        fill_frame(spare_frame_);
        node->swap_frame(spare_frame_);
        return node;
    }
    if (old && old->type() == QSGNode::RenderNodeType) {
        delete old;
        old = nullptr;
    }
    // The frame shown now is the other image, no longer drawn into, so painting this one
    // copies nothing. The images only ever grow: the rows area loses and gets back the
    // horizontal bar's strip whenever a row wider than the view comes and goes, and new
    // memory for every such frame would cost more than drawing it.
    const QSize size = pixels.size;
    QImage& store = frames_[next_frame_];
    next_frame_ = 1 - next_frame_;
    if (store.width() < size.width() || store.height() < size.height())
        store = QImage(size.expandedTo(store.size()), QImage::Format_RGB32);
    QImage image(store.bits(), size.width(), size.height(), store.bytesPerLine(), store.format());
    image.setDevicePixelRatio(pixels.ratio);
    {
        fill_frame(spare_frame_);
        QPainter painter(&image);
        painter_.paint(painter, spare_frame_);
    }
    return image_node(*this, old, image);
}

} // namespace kelvo
