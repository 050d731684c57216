#include "app/window/window_title.hpp"

namespace kelvo {

QString format_window_title(ChipId chip, bool connected, const QString& port)
{
    const QString name = QString::fromUtf8(chip_name(chip).data(), static_cast<qsizetype>(chip_name(chip).size()));
    if (!connected || port.isEmpty())
        return QStringLiteral("Ovela Kelvo Tool \u2014 %1").arg(name);
    return QStringLiteral("Ovela Kelvo Tool \u2014 %1 \u2014 %2 Connected").arg(name, port);
}

} // namespace kelvo
