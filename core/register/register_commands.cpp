/*
 * Builds each register command by switching on the type: System uses the console "DW"/"EW" forms,
 * and the Wi-Fi types use "AT+WLDBG=" with 0x-prefixed offsets.
 */
#include "core/register/register_commands.hpp"

#include "core/register/hex_text.hpp"

namespace kelvo {

std::string register_read_command(RegisterType type, std::uint32_t address)
{
    switch (type) {
    // Only the System read pads the address to eight digits; address 0x40 gives "DW 00000040".
    case RegisterType::System: return "DW " + hex_lower(address, 8);
    case RegisterType::WifiMac: return "AT+WLDBG=rmac 0x" + hex_lower(address);
    case RegisterType::WifiBb: return "AT+WLDBG=rbb 0x" + hex_lower(address);
    case RegisterType::WifiRf: return "AT+WLDBG=rrf 00000000 0x" + hex_lower(address);
    }
    // Reached only for a value outside the four named types, which then gets the WiFi MAC form.
    return "AT+WLDBG=rmac 0x" + hex_lower(address);
}

std::string register_write_command(RegisterType type, std::uint32_t address, std::uint32_t value)
{
    const std::string a = hex_lower(address);
    const std::string v = hex_lower(value);
    switch (type) {
    // The System write pads neither address nor value, for example "EW 40 1f".
    case RegisterType::System: return "EW " + a + " " + v;
    case RegisterType::WifiMac: return "AT+WLDBG=wmac 0x" + a + " 0x" + v;
    case RegisterType::WifiBb: return "AT+WLDBG=wbb 0x" + a + " 0x" + v;
    case RegisterType::WifiRf: return "AT+WLDBG=wrf 00000000 0x" + a + " 0x" + v;
    }
    return "AT+WLDBG=wmac 0x" + a + " 0x" + v;
}

std::optional<std::string> register_dump_command(RegisterType type)
{
    switch (type) {
    case RegisterType::System: return std::nullopt;
    case RegisterType::WifiMac: return "AT+WLDBG=dmac";
    case RegisterType::WifiBb: return "AT+WLDBG=dbb";
    case RegisterType::WifiRf: return "AT+WLDBG=drf";
    }
    return "AT+WLDBG=dmac";
}

} // namespace kelvo
