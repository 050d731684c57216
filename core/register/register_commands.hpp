#pragma once
// The command lines that read, write and dump registers (the worker adds CR LF). Addresses
// and values are lower-case hex: zero-padded to eight digits in "DW", without padding
// elsewhere, with "0x" in the Wi-Fi commands only.

#include <cstdint>
#include <optional>
#include <string>

#include "core/register/register_type.hpp"

namespace kelvo {

// "DW 40000000", "AT+WLDBG=rmac 0x40", "AT+WLDBG=rbb 0x40", "AT+WLDBG=rrf 00000000 0x5".
std::string register_read_command(RegisterType type, std::uint32_t address);

// "EW 40000000 1", "AT+WLDBG=wmac 0x40 0x1f", ... ("00000000" in the RF forms is the RF
// path, which the panel never changes).
std::string register_write_command(RegisterType type, std::uint32_t address, std::uint32_t value);

// "AT+WLDBG=dmac", "AT+WLDBG=dbb", "AT+WLDBG=drf"; none for System, which the board cannot dump.
std::optional<std::string> register_dump_command(RegisterType type);

} // namespace kelvo
