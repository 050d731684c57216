/*
 * Works out an item's size in device pixels and shows an image over the whole item through a
 * scene-graph image node, reusing the node an earlier call made.
 */
#include "app/log_view/image_node.hpp"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>

namespace kelvo {

ItemPixels item_pixels(const QQuickItem& item)
{
    ItemPixels pixels;
    pixels.window = item.window();
    pixels.ratio = pixels.window ? pixels.window->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so a part pixel at the edge is covered: width 100.5 at ratio 1.5 gives 150.75, so
    // 151.
    pixels.size = QSize(static_cast<int>(std::ceil(item.width() * pixels.ratio)),
                        static_cast<int>(std::ceil(item.height() * pixels.ratio)));
    return pixels;
}

QSGNode* image_node(QQuickItem& item, QSGNode* old, const QImage& image)
{
    QQuickWindow* shown_in = item.window();
    QSGTexture* texture = shown_in ? shown_in->createTextureFromImage(image) : nullptr;
    if (texture == nullptr) {
        delete old;
        return nullptr;
    }
    // `old` is taken to be the node an earlier call returned.
    auto* node = static_cast<QSGImageNode*>(old);
    if (!node) {
        node = shown_in->createImageNode();
        // The node owns its texture, so each new one frees the last.
        node->setOwnsTexture(true);
    }
    node->setTexture(texture); // deletes the one the node owned
    node->setRect(QRectF(0, 0, item.width(), item.height()));
    return node;
}

} // namespace kelvo
