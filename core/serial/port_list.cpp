#include "core/serial/port_list.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kelvo {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view lookup(const std::map<std::string, std::string, std::less<>>& values, std::string_view key)
{
    const auto found = values.find(key);
    return found != values.end() ? std::string_view(found->second) : std::string_view();
}

// An empty name counts as no name.
std::optional<std::string> name_or_none(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    return std::string(text);
}

std::optional<std::uint16_t> parse_hex16(std::string_view s)
{
    std::uint16_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// The device that the tty hangs off. Newer kernels put the serial core's own "port" and
// "ctrl" devices between a UART's tty and its platform, PNP or PCI device; step over them so
// that the driver and bus checks see the hardware.
const DeviceParent* hardware_parent(const TtyDevice& tty)
{
    for (const DeviceParent& parent : tty.parents)
        if (parent.subsystem != "serial-base")
            return &parent;
    return nullptr;
}

// The nearest USB device above the tty (not its interface, and not the root hub further up).
const DeviceParent* usb_device(const TtyDevice& tty)
{
    for (const DeviceParent& parent : tty.parents)
        if (parent.subsystem == "usb" && parent.devtype == "usb_device")
            return &parent;
    return nullptr;
}

// The legacy on-board UART driver registers a fixed number of ports whether or not a UART
// answers behind them. The UART type it detected is 0 (unknown) when nothing is there and
// the port cannot be opened. The device manager reports the type without opening the device,
// which would toggle the modem lines of a real port at every refresh; only kernels that do
// not report it leave the question to the device itself.
bool legacy_uart_present(const TtyDevice& tty, const UartProbe& probe)
{
    if (tty.uart_type)
        return *tty.uart_type != "0";
    return probe(tty.devnode);
}

// Manufacturer, product and ids of a USB adapter. The device's own string descriptors
// (what the user sees printed on the adapter) come first; the hardware database's names
// stand in for an adapter that has none.
void fill_usb(PortRecord& record, const TtyDevice& tty, const DeviceParent* usb)
{
    if (usb != nullptr) {
        record.vid = parse_hex16(lookup(usb->attributes, "idVendor")).value_or(0);
        record.pid = parse_hex16(lookup(usb->attributes, "idProduct")).value_or(0);
        record.manufacturer = name_or_none(lookup(usb->attributes, "manufacturer"));
        record.product = name_or_none(lookup(usb->attributes, "product"));
    } else {
        record.vid = parse_hex16(lookup(tty.properties, "ID_VENDOR_ID")).value_or(0);
        record.pid = parse_hex16(lookup(tty.properties, "ID_MODEL_ID")).value_or(0);
    }
    if (!record.manufacturer)
        record.manufacturer = name_or_none(lookup(tty.properties, "ID_VENDOR_FROM_DATABASE"));
    if (!record.product)
        record.product = name_or_none(lookup(tty.properties, "ID_MODEL_FROM_DATABASE"));
}

// The record of one tty device, or none when it is not a serial port to offer.
std::optional<PortRecord> describe(const TtyDevice& tty, const UartProbe& probe)
{
    if (tty.devnode.empty())
        return std::nullopt;
    const bool rfcomm = tty.sysname.starts_with("rfcomm");
    const DeviceParent* parent = hardware_parent(tty);
    if (parent == nullptr && !rfcomm)
        return std::nullopt; // virtual consoles, pseudo-terminals and the like
    if (parent != nullptr && parent->driver == "serial8250" && !legacy_uart_present(tty, probe))
        return std::nullopt;

    PortRecord record;
    record.name = tty.devnode;
    const std::string_view bus = lookup(tty.properties, "ID_BUS");
    const DeviceParent* usb = usb_device(tty);
    if (rfcomm) {
        record.type = PortType::Bluetooth;
    } else if (bus == "usb" || usb != nullptr) {
        record.type = PortType::Usb;
        fill_usb(record, tty, usb);
    } else if (bus == "pci" || parent->subsystem == "pci") {
        record.type = PortType::Pci;
    }
    return record;
}

} // namespace

std::string port_description(const PortRecord& record)
{
    switch (record.type) {
    case PortType::Usb: {
        const bool has_manufacturer = record.manufacturer && !record.manufacturer->empty();
        const bool has_product = record.product && !record.product->empty();
        if (has_manufacturer && has_product)
            return *record.manufacturer + " " + *record.product;
        if (has_manufacturer)
            return *record.manufacturer;
        if (has_product)
            return *record.product;
        char text[32];
        std::snprintf(text, sizeof text, "USB VID:%04X PID:%04X", static_cast<unsigned>(record.vid),
                      static_cast<unsigned>(record.pid));
        return text;
    }
    case PortType::Pci: return "PCI Serial Port";
    case PortType::Bluetooth: return "Bluetooth Serial";
    case PortType::Other: break;
    }
    return "Serial Port";
}

PortNameSplit split_port_number(std::string_view name)
{
    std::size_t start = name.size();
    while (start > 0 && is_ascii_digit(name[start - 1]))
        --start;
    PortNameSplit split{name.substr(0, start), std::nullopt};
    if (start < name.size()) {
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(name.data() + start, name.data() + name.size(), value);
        if (ec == std::errc{} && end == name.data() + name.size())
            split.number = value;
    }
    return split;
}

bool port_name_less(std::string_view a, std::string_view b)
{
    const PortNameSplit sa = split_port_number(a);
    const PortNameSplit sb = split_port_number(b);
    // std::string_view compares bytes as unsigned char.
    if (const int c = sa.prefix.compare(sb.prefix); c != 0)
        return c < 0;
    if (sa.number != sb.number)
        return sa.number < sb.number; // an absent number orders before every value
    return a < b;
}

void sort_port_entries(std::vector<PortEntry>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const PortEntry& x, const PortEntry& y) { return port_name_less(x.name, y.name); });
}

std::vector<PortEntry> make_port_entries(const std::vector<PortRecord>& records)
{
    std::vector<PortEntry> entries;
    entries.reserve(records.size());
    for (const PortRecord& record : records)
        entries.push_back(PortEntry{record.name, record.name + ": " + port_description(record)});
    sort_port_entries(entries);
    return entries;
}

std::vector<PortEntry> ports_from_devices(const std::vector<TtyDevice>& devices, const UartProbe& probe)
{
    std::vector<PortRecord> records;
    for (const TtyDevice& device : devices)
        if (auto record = describe(device, probe))
            records.push_back(std::move(*record));
    return make_port_entries(records);
}

} // namespace kelvo
