#include "core/serial/port_list.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <libudev.h>
#include <linux/serial.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kelvo {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view view(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

// An empty name counts as no name.
std::optional<std::string> name_or_none(const char* text)
{
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    return std::string(text);
}

std::optional<std::uint16_t> parse_hex16(const char* text)
{
    const std::string_view s = view(text);
    std::uint16_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

struct UdevUnref {
    void operator()(udev* u) const noexcept { udev_unref(u); }
    void operator()(udev_enumerate* e) const noexcept { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const noexcept { udev_device_unref(d); }
};
using UdevHandle = std::unique_ptr<udev, UdevUnref>;
using EnumerateHandle = std::unique_ptr<udev_enumerate, UdevUnref>;
using DeviceHandle = std::unique_ptr<udev_device, UdevUnref>;

// The device that the tty hangs off. Newer kernels put the serial core's own "port" and
// "ctrl" devices between a UART's tty and its platform, PNP or PCI device; step over them so
// that the driver and bus checks see the hardware. Borrowed from `dev`, not owned.
udev_device* hardware_parent(udev_device* dev)
{
    udev_device* parent = udev_device_get_parent(dev);
    while (parent != nullptr && view(udev_device_get_subsystem(parent)) == "serial-base")
        parent = udev_device_get_parent(parent);
    return parent;
}

// The legacy on-board UART driver registers a fixed number of ports whether or not a UART
// answers behind them. The tty's "type" attribute is the UART type the driver detected
// (0 = unknown: nothing there, the port cannot be opened). Reading it does not open the
// device, which would toggle the modem lines of a real port at every refresh. Kernels
// without the attribute are asked the same through the device itself.
bool legacy_uart_present(udev_device* tty, const char* devnode)
{
    if (const char* type = udev_device_get_sysattr_value(tty, "type"); type != nullptr)
        return view(type) != "0";
    const int fd = ::open(devnode, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    const bool present = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return present;
}

// Manufacturer, product and ids of a USB adapter. The device's own string descriptors
// (what the user sees printed on the adapter) come first; the hardware database's names
// stand in for an adapter that has none.
void fill_usb(PortRecord& record, udev_device* tty, udev_device* usb_device)
{
    if (usb_device != nullptr) {
        record.vid = parse_hex16(udev_device_get_sysattr_value(usb_device, "idVendor")).value_or(0);
        record.pid = parse_hex16(udev_device_get_sysattr_value(usb_device, "idProduct")).value_or(0);
        record.manufacturer = name_or_none(udev_device_get_sysattr_value(usb_device, "manufacturer"));
        record.product = name_or_none(udev_device_get_sysattr_value(usb_device, "product"));
    } else {
        record.vid = parse_hex16(udev_device_get_property_value(tty, "ID_VENDOR_ID")).value_or(0);
        record.pid = parse_hex16(udev_device_get_property_value(tty, "ID_MODEL_ID")).value_or(0);
    }
    if (!record.manufacturer)
        record.manufacturer = name_or_none(udev_device_get_property_value(tty, "ID_VENDOR_FROM_DATABASE"));
    if (!record.product)
        record.product = name_or_none(udev_device_get_property_value(tty, "ID_MODEL_FROM_DATABASE"));
}

// The record of one tty device, or none when it is not a serial port to offer.
std::optional<PortRecord> describe(udev_device* tty)
{
    const char* devnode = udev_device_get_devnode(tty);
    if (devnode == nullptr)
        return std::nullopt;
    const bool rfcomm = view(udev_device_get_sysname(tty)).starts_with("rfcomm");
    udev_device* parent = hardware_parent(tty);
    if (parent == nullptr && !rfcomm)
        return std::nullopt; // virtual consoles, pseudo-terminals and the like
    if (parent != nullptr && view(udev_device_get_driver(parent)) == "serial8250" &&
        !legacy_uart_present(tty, devnode))
        return std::nullopt;

    PortRecord record;
    record.name = devnode;
    const std::string_view bus = view(udev_device_get_property_value(tty, "ID_BUS"));
    udev_device* usb_device = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device");
    if (rfcomm) {
        record.type = PortType::Bluetooth;
    } else if (bus == "usb" || usb_device != nullptr) {
        record.type = PortType::Usb;
        fill_usb(record, tty, usb_device);
    } else if (bus == "pci" || view(udev_device_get_subsystem(parent)) == "pci") {
        record.type = PortType::Pci;
    }
    return record;
}

std::vector<PortRecord> enumerate_tty_devices()
{
    std::vector<PortRecord> records;
    const UdevHandle context(udev_new());
    if (!context)
        return records;
    const EnumerateHandle scan(udev_enumerate_new(context.get()));
    if (!scan || udev_enumerate_add_match_subsystem(scan.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(scan.get()) < 0)
        return records;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(scan.get()))
    {
        const DeviceHandle dev(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!dev)
            continue; // gone since the scan, or unreadable: list the others
        if (auto record = describe(dev.get()))
            records.push_back(std::move(*record));
    }
    return records;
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
    case PortType::Pci:
        return "PCI Serial Port";
    case PortType::Bluetooth:
        return "Bluetooth Serial";
    case PortType::Other:
        break;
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

std::vector<PortEntry> list_ports()
{
    try {
        return make_port_entries(enumerate_tty_devices());
    } catch (const std::exception&) {
        return {}; // out of memory while listing: offer nothing rather than fail
    }
}

} // namespace kelvo
