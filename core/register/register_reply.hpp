#pragma once
// Finding the board's answer to a register read among the lines it prints. The answer may
// stand anywhere in a line (which still carries its channel prefix); letter case of the
// board's text is ignored except in the second System form, which is matched as printed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/register/register_type.hpp"

namespace kelvo {

struct RegisterReply {
    // None when the answer was found but no 1 to 8 hex digits follow it.
    std::optional<std::uint32_t> value;
};

// The reply to a read of `address` in `line`, or none when the line does not answer it:
//   System:   "[" + address as 8 lower-case digits + "]" (case ignored), else
//             address as 8 upper-case digits + ":" (as printed);
//   WiFi MAC: "mac_reg(0x" + address + ")=", BB "bb_reg(0x...)=", RF "rf_reg(0x00, 0x...)="
//             (case ignored, address without leading zeros).
// After it: white space, one optional "0x", then the run of hex digits.
std::optional<RegisterReply> match_register_reply(RegisterType type, std::uint32_t address, std::string_view line);

// "Failed to read register: malformed reply: {the line, trimmed}".
std::string malformed_reply_text(std::string_view line);

} // namespace kelvo
