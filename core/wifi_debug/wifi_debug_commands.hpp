#pragma once
// The Wi-Fi firmware's debug commands (the worker adds CR LF) and the checks of the fields
// that feed them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/failure.hpp"

namespace kelvo {

struct AtCommand {
    std::string text;
};

inline constexpr std::uint32_t dig_margin_max = 0x3c;
inline constexpr std::uint32_t dbg_margin_max = 0xff;

// "AT+WLDBG=ps 1" to enable power save, "AT+WLDBG=ps 0" to disable it.
std::string power_save_command(bool enable);

// "AT+WLDBG=dbg edcca {}" with the choice of EDCCA row 0, 1 or 2 ("0", "1", "9"); any other
// row sends "0".
std::string edcca_command(int row);

// "AT+WLDBG=dbg dig_th 0x{:x}" for a hex margin of 0x00 to 0x3c, else the status text that
// refuses what the user typed.
[[nodiscard]] OrFailure<AtCommand> dig_margin_command(std::string_view margin_text);

// What the DBG button starts: the command to send and the averaging interval.
struct DbgStart {
    std::string command; // "AT+WLDBG=dbg fw_dbg 0x{:x}"
    std::uint64_t interval_ms = 1;
};

// Checks the DBG margin (hex, 0x00 to 0xff) and then the FA interval, and gives the refusal
// of the first that fails.
[[nodiscard]] OrFailure<DbgStart> dbg_start_request(std::string_view margin_text, std::string_view interval_text);

// The FA interval in milliseconds: a decimal number of seconds (optional sign, digits,
// optional fraction and exponent; white space around it ignored) that is finite and greater
// than 0, times 1000, rounded half away from zero, at least 1. A product beyond the 64-bit
// range saturates. None for anything else, also for a number too large for a double.
std::optional<std::uint64_t> fa_interval_ms(std::string_view text);

} // namespace kelvo
