#pragma once
// The main window's title, which names the chip and, while a port is open, the port.

#include <QString>

#include "core/dispatch/chip_tables.hpp"

namespace kelvo {

// "{product} — {chip}" or, while connected to a port, "... — {port} Connected".
QString format_window_title(ChipId chip, bool connected, const QString& port);

} // namespace kelvo
