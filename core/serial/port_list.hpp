#pragma once
// The machine's serial ports for the port drop-down: device path plus a label that says what
// is behind it, in natural order (/dev/ttyUSB2 before /dev/ttyUSB10).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// One listed port.
struct PortEntry {
    std::string name;  // device path, passed unchanged to the open command
    std::string label; // "{name}: {description}"

    friend bool operator==(const PortEntry&, const PortEntry&) = default;
};

enum class PortType : std::uint8_t { Usb, Pci, Bluetooth, Other };

// What the enumeration found out about one port.
struct PortRecord {
    std::string name; // device path
    PortType type = PortType::Other;
    // USB only.
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
    std::optional<std::string> manufacturer;
    std::optional<std::string> product;
};

// The part of the label after "{name}: ": the adapter's own names for USB, a kind otherwise.
std::string port_description(const PortRecord& record);

struct PortNameSplit {
    std::string_view prefix;             // the name without its trailing ASCII digits
    std::optional<std::uint64_t> number; // those digits; none when absent or too large for 64 bits
};

PortNameSplit split_port_number(std::string_view name);

// Natural order of port names: prefix bytewise, then no number before any number, then by
// value, then the whole names bytewise (so only equal names compare equal).
bool port_name_less(std::string_view a, std::string_view b);

void sort_port_entries(std::vector<PortEntry>& entries);

// Labels every record, in order, and sorts the result.
std::vector<PortEntry> make_port_entries(const std::vector<PortRecord>& records);

// A device above a tty, as the device manager reports it.
struct DeviceParent {
    std::string subsystem; // empty when none is reported, like the two below
    std::string devtype;
    std::string driver;
    // The attributes a USB device carries: idVendor, idProduct, manufacturer, product.
    std::map<std::string, std::string, std::less<>> attributes;
};

// One tty device as the device manager reports it.
struct TtyDevice {
    std::string sysname;                                        // "ttyUSB0", "rfcomm0", ...
    std::string devnode;                                        // "/dev/ttyUSB0"; empty when the device has no node
    std::map<std::string, std::string, std::less<>> properties; // ID_BUS, ID_VENDOR_ID, ...
    // The UART type the serial core detected behind the tty; none on kernels without the
    // attribute.
    std::optional<std::string> uart_type;
    std::vector<DeviceParent> parents; // nearest first
};

// The UART type in the sysfs directory `syspath` of a tty (its "type" attribute, without the
// line end), read as a file so that the device itself is not opened; none when the kernel
// reports no type there or it cannot be read.
std::optional<std::string> read_uart_type(const std::filesystem::path& syspath);

// Asks the device node whether a UART of a known type answers behind it.
using UartProbe = std::function<bool(const std::string& devnode)>;

// The ports to offer among `devices`, labelled and sorted: a tty is a port when it hangs off
// hardware or is a Bluetooth RFCOMM terminal, save the legacy on-board UARTs with nothing
// behind them. `probe` is asked only about such a UART whose type the device manager does not
// report.
std::vector<PortEntry> ports_from_devices(const std::vector<TtyDevice>& devices, const UartProbe& probe);

// Enumerates the tty devices through libudev. Never fails: when the enumeration as a whole
// fails the list is empty, and a device that cannot be read is left out.
std::vector<PortEntry> list_ports();

// As list_ports, asking `probe` in place of the device node itself.
std::vector<PortEntry> list_ports_asking(const UartProbe& probe);

} // namespace kelvo
