/*
 * Rebuilds a device's termios as raw mode with the frame chosen in PortSettings.
 */
#include "core/serial/line_settings.hpp"

namespace kelvo {

void apply_line_settings(termios& tio, const PortSettings& settings)
{
    ::cfmakeraw(&tio);
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // Clearing all frame and flow bits first keeps parity, stop bits or hardware flow set by an
    // earlier user from surviving.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // The mask keeps the table index in 0..3, so index 3 selects CS8 (eight data bits).
    tio.c_cflag |= CLOCAL | CREAD | sizes[settings.data_bits_index & 3u];
    // Index 1 is odd, 2 even; any other index leaves parity off.
    if (settings.parity_index == 1)
        tio.c_cflag |= PARENB | PARODD;
    else if (settings.parity_index == 2)
        tio.c_cflag |= PARENB;
    // Only index 2 sets two stop bits; others keep one.
    if (settings.stop_bits_index == 2)
        tio.c_cflag |= CSTOPB;
    // cfmakeraw leaves the receiving side of software flow control on.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
}

} // namespace kelvo
