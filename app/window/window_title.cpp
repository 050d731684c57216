#include "app/window/window_title.hpp"

#include "app/text/qt_text.hpp"

namespace kelvo {

QString format_window_title(ChipId chip, bool connected, const QString& port)
{
    const QString name = qs(chip_name(chip));
    if (!connected || port.isEmpty())
        return QStringLiteral("Ovela Kelvo Tool \u2014 %1").arg(name);
    return QStringLiteral("Ovela Kelvo Tool \u2014 %1 \u2014 %2 Connected").arg(name, port);
}

} // namespace kelvo
