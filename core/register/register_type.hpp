#pragma once
// The kinds of register the panel reads and writes, and which of them a chip offers.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/dispatch/chip_tables.hpp"

namespace kelvo {

enum class RegisterType : std::uint8_t {
    System = 0,  // the SoC's own address space, through the "DW"/"EW" console commands
    WifiMac = 1, // the Wi-Fi blocks, through "AT+WLDBG=" with an offset
    WifiBb = 2,
    WifiRf = 3,
};

// "System", "WiFi MAC", "WiFi BB", "WiFi RF".
std::string_view register_type_name(RegisterType type);

// The caption of the address field: "Address:" for System, "Offset:" for the others.
std::string_view register_address_label(RegisterType type);

// System first on chips 2 to 11 only (the others have no console register commands), then
// WiFi MAC, WiFi BB and WiFi RF.
std::vector<RegisterType> register_types_for_chip(ChipId chip);

// The type at the chosen row of the Type field: a negative row counts as the first, a row
// past the end as WiFi MAC.
RegisterType chosen_register_type(std::span<const RegisterType> types, int row);

} // namespace kelvo
