#include "core/register/register_type.hpp"

namespace kelvo {

std::string_view register_type_name(RegisterType type)
{
    switch (type) {
    case RegisterType::System:
        return "System";
    case RegisterType::WifiMac:
        return "WiFi MAC";
    case RegisterType::WifiBb:
        return "WiFi BB";
    case RegisterType::WifiRf:
        return "WiFi RF";
    }
    return "WiFi MAC";
}

std::string_view register_address_label(RegisterType type)
{
    return type == RegisterType::System ? "Address:" : "Offset:";
}

std::vector<RegisterType> register_types_for_chip(ChipId chip)
{
    std::vector<RegisterType> types;
    if (chip >= 2 && chip <= 11)
        types.push_back(RegisterType::System);
    types.insert(types.end(), {RegisterType::WifiMac, RegisterType::WifiBb, RegisterType::WifiRf});
    return types;
}

RegisterType chosen_register_type(std::span<const RegisterType> types, int row)
{
    const std::size_t index = row < 0 ? 0 : static_cast<std::size_t>(row);
    return index < types.size() ? types[index] : RegisterType::WifiMac;
}

} // namespace kelvo
