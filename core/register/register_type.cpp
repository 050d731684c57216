/*
 * Maps register types to names and field captions, and picks the types each chip offers from its
 * ChipId.
 */
#include "core/register/register_type.hpp"

namespace kelvo {

std::string_view register_type_name(RegisterType type)
{
    switch (type) {
    case RegisterType::System: return "System";
    case RegisterType::WifiMac: return "WiFi MAC";
    case RegisterType::WifiBb: return "WiFi BB";
    case RegisterType::WifiRf: return "WiFi RF";
    }
    return "WiFi MAC";
}

std::string_view register_address_label(RegisterType type)
{
    return type == RegisterType::System ? "Address:" : "Offset:";
}

std::vector<RegisterType> register_types_for_chip(ChipId chip)
{
    // Chip values 2 to 11 get System first; every other value, unknown ones included, gets only
    // the three Wi-Fi types.
    if (chip >= 2 && chip <= 11)
        return {RegisterType::System, RegisterType::WifiMac, RegisterType::WifiBb, RegisterType::WifiRf};
    return {RegisterType::WifiMac, RegisterType::WifiBb, RegisterType::WifiRf};
}

RegisterType chosen_register_type(std::span<const RegisterType> types, int row)
{
    // Row -1 counts as row 0 and gives the first type; any row on an empty list gives WiFi MAC.
    const std::size_t index = row < 0 ? 0 : static_cast<std::size_t>(row);
    return index < types.size() ? types[index] : RegisterType::WifiMac;
}

} // namespace kelvo
