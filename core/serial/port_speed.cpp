// Only the kernel's own termios definitions here: see port_speed.hpp.
#include "core/serial/port_speed.hpp"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace kelvo {

int set_port_speed(int fd, std::uint32_t baud) noexcept
{
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return errno;
    // BOTHER in both the output and the input speed field: the speed is taken from
    // c_ospeed/c_ispeed as given instead of from the fixed Bnnn table.
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= static_cast<tcflag_t>(BOTHER | (BOTHER << IBSHIFT));
    tio.c_ospeed = baud;
    tio.c_ispeed = baud;
    if (::ioctl(fd, TCSETS2, &tio) != 0)
        return errno;
    return 0;
}

std::optional<std::uint32_t> port_speed(int fd) noexcept
{
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return std::nullopt;
    return tio.c_ospeed;
}

} // namespace kelvo
