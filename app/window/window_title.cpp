/*
 * Joins the product name, the chip's UTF-8 name and, when connected, the port.
 */
#include "app/window/window_title.hpp"

#include "app/text/product_name.hpp"
#include "app/text/qt_text.hpp"

namespace kelvo {

QString format_window_title(ChipId chip, bool connected, const QString& port)
{
    const QString name = qs(chip_name(chip));
    // A connection with an empty port name still gets the short form.
    if (!connected || port.isEmpty())
        return QStringLiteral("%1 \u2014 %2").arg(product_name(), name);
    return QStringLiteral("%1 \u2014 %2 \u2014 %3 Connected").arg(product_name(), name, port);
}

} // namespace kelvo
