#pragma once
// The termios flags for a port: raw 8-bit transfer (no echo, no line editing, no character
// translation), the requested frame, receiver on, modem control lines ignored and no flow
// control of any kind. The speed is not part of it: it goes through termios2 (port_speed.hpp).

#include "core/serial/port_settings.hpp"

#include <termios.h>

namespace kelvo {

// Rewrites `tio` (as read from the device) for `settings`, whose data-bits index must be
// 0..3, parity index 0..2 and stop-bits index 0 or 2.
void apply_line_settings(termios& tio, const PortSettings& settings);

} // namespace kelvo
