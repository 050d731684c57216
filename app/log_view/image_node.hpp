#pragma once
// An item whose whole content is one image it draws itself, shown through an image node
// whose texture is replaced whenever the item hands over a new image.

#include <QImage>
#include <QQuickItem>
#include <QSGNode>
#include <QSize>

namespace kelvo {

// The window the item is shown in (none before it is), that window's pixel ratio and the
// item's size in its pixels.
struct ItemPixels {
    QQuickWindow* window = nullptr;
    qreal ratio = 1;
    QSize size;
    bool drawable() const { return window != nullptr && !size.isEmpty(); }
};
ItemPixels item_pixels(const QQuickItem& item);

// `image` over the whole item, in `old` when an earlier call made it. Without a scene graph
// yet, deletes `old` and returns nullptr.
QSGNode* image_node(QQuickItem& item, QSGNode* old, const QImage& image);

} // namespace kelvo
