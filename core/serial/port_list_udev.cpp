// Reads the machine's tty devices through libudev into plain records; which of them are
// ports, and what they are, is decided by ports_from_devices. A tty's UART type is read from
// its sysfs directory as a plain file, never by opening the device.
#include "core/serial/port_list.hpp"

#include <fcntl.h>
#include <libudev.h>
#include <linux/serial.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

#include "core/files/regular_file.hpp"

namespace kelvo {
namespace {

std::string text(const char* value) { return value != nullptr ? std::string(value) : std::string(); }

struct UdevUnref {
    void operator()(udev* u) const noexcept { udev_unref(u); }
    void operator()(udev_enumerate* e) const noexcept { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const noexcept { udev_device_unref(d); }
};
using UdevHandle = std::unique_ptr<udev, UdevUnref>;
using EnumerateHandle = std::unique_ptr<udev_enumerate, UdevUnref>;
using DeviceHandle = std::unique_ptr<udev_device, UdevUnref>;

// One parent as reported. Only USB devices carry the identification attributes, so they are
// read there alone, sparing a sysfs look-up on every other parent of every tty each refresh.
DeviceParent read_parent(udev_device* dev)
{
    DeviceParent parent{text(udev_device_get_subsystem(dev)),
                        text(udev_device_get_devtype(dev)),
                        text(udev_device_get_driver(dev)),
                        {}};
    if (parent.subsystem == "usb" && parent.devtype == "usb_device")
        for (const char* name : {"idVendor", "idProduct", "manufacturer", "product"})
            if (const char* value = udev_device_get_sysattr_value(dev, name); value != nullptr)
                parent.attributes.emplace(name, value);
    return parent;
}

TtyDevice read_tty(udev_device* dev)
{
    TtyDevice tty;
    tty.sysname = text(udev_device_get_sysname(dev));
    tty.devnode = text(udev_device_get_devnode(dev));
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(dev))
    {
        tty.properties.emplace(text(udev_list_entry_get_name(entry)), text(udev_list_entry_get_value(entry)));
    }
    tty.uart_type = read_uart_type(text(udev_device_get_syspath(dev)));
    // Parents are borrowed from `dev`, not owned.
    for (udev_device* parent = udev_device_get_parent(dev); parent != nullptr; parent = udev_device_get_parent(parent))
        tty.parents.push_back(read_parent(parent));
    return tty;
}

std::vector<TtyDevice> read_tty_devices()
{
    std::vector<TtyDevice> devices;
    const UdevHandle context(udev_new());
    if (!context)
        return devices;
    const EnumerateHandle scan(udev_enumerate_new(context.get()));
    if (!scan || udev_enumerate_add_match_subsystem(scan.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(scan.get()) < 0)
        return devices;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(scan.get()))
    {
        const DeviceHandle dev(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!dev)
            continue; // gone since the scan, or unreadable: list the others
        devices.push_back(read_tty(dev.get()));
    }
    return devices;
}

// Whether the UART driver detected a UART behind the device node, asked through the node itself.
bool uart_answers(const std::string& devnode)
{
    const int fd = ::open(devnode.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    const bool present = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return present;
}

} // namespace

std::optional<std::string> read_uart_type(const std::filesystem::path& syspath)
{
    // sysfs gives every attribute the size of a memory page, which is more than 4 KiB on some
    // machines, whatever the attribute holds.
    constexpr std::size_t attribute_limit = 1 << 20;
    std::string type;
    if (syspath.empty() || read_regular_file(syspath / "type", attribute_limit, type))
        return std::nullopt;
    while (!type.empty() && (type.back() == '\n' || type.back() == '\r'))
        type.pop_back();
    return type;
}

std::vector<PortEntry> list_ports() { return list_ports_asking(uart_answers); }

std::vector<PortEntry> list_ports_asking(const UartProbe& probe)
{
    try {
        return ports_from_devices(read_tty_devices(), probe);
    } catch (const std::exception&) {
        return {}; // out of memory while listing: offer nothing rather than fail
    }
}

} // namespace kelvo
