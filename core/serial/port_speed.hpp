#pragma once
// Arbitrary line speeds through the kernel's termios2 interface. Kept apart from
// serial_port.cpp because <asm/termbits.h> and glibc's <termios.h> define the same names
// and cannot share a translation unit.

#include <cstdint>
#include <optional>

namespace kelvo {

// Sets input and output speed of the tty `fd` to exactly `baud` (BOTHER), leaving every
// other setting alone. Returns 0 or the errno of the failing ioctl.
int set_port_speed(int fd, std::uint32_t baud) noexcept;

// The output speed the driver reports for `fd`; none when the ioctl fails.
std::optional<std::uint32_t> port_speed(int fd) noexcept;

} // namespace kelvo
