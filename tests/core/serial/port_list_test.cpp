#include "core/serial/port_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/support/fake_sysfs.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

PortRecord usb(std::optional<std::string> manufacturer, std::optional<std::string> product, std::uint16_t vid = 0x1a2b,
               std::uint16_t pid = 0x00ff)
{
    return PortRecord{"/dev/ttyUSB0", PortType::Usb, vid, pid, std::move(manufacturer), std::move(product)};
}

TEST(PortDescription, LabelsEveryKindOfPort)
{
    struct Case {
        PortRecord record;
        std::string label;
    };
    const std::vector<Case> cases{
        {usb("Maker Inc", "UART Bridge"), "/dev/ttyUSB0: Maker Inc UART Bridge"},
        {usb("Maker Inc", std::nullopt), "/dev/ttyUSB0: Maker Inc"},
        {usb(std::nullopt, "UART Bridge"), "/dev/ttyUSB0: UART Bridge"},
        {usb("", "UART Bridge"), "/dev/ttyUSB0: UART Bridge"},
        {usb("Maker Inc", ""), "/dev/ttyUSB0: Maker Inc"},
        {usb(std::nullopt, std::nullopt), "/dev/ttyUSB0: USB VID:1A2B PID:00FF"},
        {usb("", ""), "/dev/ttyUSB0: USB VID:1A2B PID:00FF"},
        {usb(std::nullopt, std::nullopt, 0xffff, 0x0000), "/dev/ttyUSB0: USB VID:FFFF PID:0000"},
        {PortRecord{"/dev/ttyS4", PortType::Pci, 0, 0, {}, {}}, "/dev/ttyS4: PCI Serial Port"},
        {PortRecord{"/dev/rfcomm0", PortType::Bluetooth, 0, 0, {}, {}}, "/dev/rfcomm0: Bluetooth Serial"},
        // Names of a non-USB record are not shown even when present.
        {PortRecord{"/dev/ttyS0", PortType::Other, 1, 2, "x", "y"}, "/dev/ttyS0: Serial Port"},
    };
    for (const Case& c : cases) {
        const std::vector<PortEntry> entries = make_port_entries({c.record});
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, c.record.name);
        EXPECT_EQ(entries[0].label, c.label);
    }
}

TEST(SplitPortNumber, SplitsTrailingDigits)
{
    struct Case {
        std::string_view name;
        std::string_view prefix;
        std::optional<std::uint64_t> number;
    };
    const std::vector<Case> cases{
        {"/dev/ttyUSB10", "/dev/ttyUSB", 10},
        {"/dev/ttyUSB01", "/dev/ttyUSB", 1},
        {"/dev/ttyS", "/dev/ttyS", std::nullopt},
        {"1234", "", 1234},
        {"", "", std::nullopt},
        {"/dev/tty1a", "/dev/tty1a", std::nullopt},
        {"x18446744073709551615", "x", 18446744073709551615u},
        // One past the 64-bit range: the digits still leave the prefix, but no number.
        {"x18446744073709551616", "x", std::nullopt},
        {"x000000000000000000000000000007", "x", 7},
    };
    for (const Case& c : cases) {
        const PortNameSplit split = split_port_number(c.name);
        EXPECT_EQ(split.prefix, c.prefix) << c.name;
        EXPECT_EQ(split.number, c.number) << c.name;
    }
}

std::vector<std::string> sorted_names(std::vector<std::string> names)
{
    std::vector<PortRecord> records;
    for (auto& n : names)
        records.push_back(PortRecord{n, PortType::Other, 0, 0, {}, {}});
    std::vector<std::string> out;
    for (const PortEntry& e : make_port_entries(records))
        out.push_back(e.name);
    return out;
}

TEST(SortPortEntries, NaturalOrder)
{
    const std::vector<std::vector<std::string>> expected_orders{
        {"/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB10"},
        {"/dev/ttyUSB01", "/dev/ttyUSB1"},
        // Digits-only names have an empty prefix.
        {"7", "42", "/dev/ttyS0", "COM"},
        // No number before any number; an overflowing number counts as none and then the
        // whole names decide.
        {"/dev/ttyUSB", "/dev/ttyUSB99999999999999999999", "/dev/ttyUSB0", "/dev/ttyUSB18446744073709551615"},
        // Prefixes compare bytewise: a shorter prefix that starts the other comes first,
        // and bytes from 0x80 up sort after ASCII.
        {"/dev/tty1", "/dev/ttyA1", "/dev/ttyAB0",
         "/dev/tty\xc3\xa9"
         "0"},
    };
    for (const auto& expected : expected_orders) {
        std::vector<std::string> shuffled(expected.rbegin(), expected.rend());
        std::rotate(shuffled.begin(), shuffled.begin() + 1, shuffled.end());
        EXPECT_EQ(sorted_names(shuffled), expected);
    }
}

TEST(SortPortEntries, OnlyEqualNamesCompareEqual)
{
    EXPECT_FALSE(port_name_less("/dev/ttyUSB1", "/dev/ttyUSB1"));
    EXPECT_TRUE(port_name_less("/dev/ttyUSB01", "/dev/ttyUSB1"));
    EXPECT_FALSE(port_name_less("/dev/ttyUSB1", "/dev/ttyUSB01"));
}

// What the device manager reports for the devices above a tty, nearest first.
DeviceParent parent(std::string subsystem, std::string devtype, std::string driver,
                    std::map<std::string, std::string, std::less<>> attributes = {})
{
    return DeviceParent{std::move(subsystem), std::move(devtype), std::move(driver), std::move(attributes)};
}

// A USB adapter on the first port of a host controller: the adapter's serial driver, its
// interface, the adapter itself, the root hub (a USB device too, with names of its own) and
// the controller on the PCI bus.
std::vector<DeviceParent> usb_adapter(std::map<std::string, std::string, std::less<>> attributes)
{
    return {parent("usb-serial", "", "ftdi_sio"),
            parent("usb", "usb_interface", "ftdi_sio"),
            parent("usb", "usb_device", "usb", std::move(attributes)),
            parent("usb", "usb_device", "usb",
                   {{"idVendor", "1d6b"},
                    {"idProduct", "0003"},
                    {"manufacturer", "Host Kernel"},
                    {"product", "xHCI Host Controller"}}),
            parent("pci", "", "xhci_hcd"),
            parent("", "", "")};
}

// The serial core's own devices that newer kernels put between a UART's tty and its hardware,
// then that hardware.
std::vector<DeviceParent> behind_serial_core(DeviceParent hardware)
{
    return {parent("serial-base", "port", "port"), parent("serial-base", "ctrl", "ctrl"), std::move(hardware),
            parent("", "", "")};
}

const DeviceParent legacy_uart_driver = parent("platform", "", "serial8250");

TEST(PortsFromDevices, TellsWhatIsBehindEachTty)
{
    struct Case {
        const char* what;
        TtyDevice device;
        std::optional<std::string> label; // none: not offered
    };
    const std::map<std::string, std::string, std::less<>> usb_properties{
        {"ID_BUS", "usb"}, {"ID_VENDOR_ID", "1a2b"}, {"ID_MODEL_ID", "00ff"}};
    auto with_database_names = usb_properties;
    with_database_names.emplace("ID_VENDOR_FROM_DATABASE", "Listed Maker");
    with_database_names.emplace("ID_MODEL_FROM_DATABASE", "Listed Bridge");
    const std::map<std::string, std::string, std::less<>> usb_ids{{"idVendor", "1a2b"}, {"idProduct", "00ff"}};
    auto usb_names = usb_ids;
    usb_names.emplace("manufacturer", "Maker Inc");
    usb_names.emplace("product", "UART Bridge");

    const std::vector<Case> cases{
        {"USB adapter with its own names, before the database's",
         {"ttyUSB0", "/dev/ttyUSB0", with_database_names, std::nullopt, usb_adapter(usb_names)},
         "/dev/ttyUSB0: Maker Inc UART Bridge"},
        {"USB adapter without names",
         {"ttyUSB1", "/dev/ttyUSB1", usb_properties, std::nullopt, usb_adapter(usb_ids)},
         "/dev/ttyUSB1: USB VID:1A2B PID:00FF"},
        {"USB adapter without names that the database knows",
         {"ttyUSB2", "/dev/ttyUSB2", with_database_names, std::nullopt, usb_adapter(usb_ids)},
         "/dev/ttyUSB2: Listed Maker Listed Bridge"},
        {"USB port known by its bus property alone",
         {"ttyACM0",
          "/dev/ttyACM0",
          {{"ID_BUS", "usb"}, {"ID_VENDOR_ID", "0c0d"}, {"ID_MODEL_ID", "e0f1"}},
          std::nullopt,
          {parent("platform", "", "musb-hdrc")}},
         "/dev/ttyACM0: USB VID:0C0D PID:E0F1"},
        {"PCI card behind the serial core",
         {"ttyS4", "/dev/ttyS4", {}, "4", behind_serial_core(parent("pci", "", "serial"))},
         "/dev/ttyS4: PCI Serial Port"},
        {"PCI card known by its bus property alone",
         {"ttyS5", "/dev/ttyS5", {{"ID_BUS", "pci"}}, std::nullopt, {parent("", "", "serial"), parent("", "", "")}},
         "/dev/ttyS5: PCI Serial Port"},
        {"Bluetooth RFCOMM terminal",
         {"rfcomm0", "/dev/rfcomm0", {}, std::nullopt, {}},
         "/dev/rfcomm0: Bluetooth Serial"},
        {"legacy UART with a UART behind it",
         {"ttyS0", "/dev/ttyS0", {}, "4", behind_serial_core(legacy_uart_driver)},
         "/dev/ttyS0: Serial Port"},
        {"legacy UART with nothing behind it",
         {"ttyS1", "/dev/ttyS1", {}, "0", behind_serial_core(legacy_uart_driver)},
         std::nullopt},
        {"legacy UART that answers when asked (no type reported)",
         {"ttyS2", "/dev/ttyS2", {}, std::nullopt, behind_serial_core(legacy_uart_driver)},
         "/dev/ttyS2: Serial Port"},
        {"legacy UART that does not answer (no type reported)",
         {"ttyS3", "/dev/ttyS3", {}, std::nullopt, {legacy_uart_driver, parent("", "", "")}},
         std::nullopt},
        {"on-board UART found by the firmware tables",
         {"ttyS6", "/dev/ttyS6", {}, "0", {parent("pnp", "", "serial")}},
         "/dev/ttyS6: Serial Port"},
        {"virtual console", {"tty1", "/dev/tty1", {}, std::nullopt, {}}, std::nullopt},
        {"tty without a device node",
         {"ttyUSB9", "", usb_properties, std::nullopt, usb_adapter(usb_names)},
         std::nullopt},
    };
    // Opening a real port toggles its modem lines: only a legacy UART whose type is not
    // reported may be asked, and of those only /dev/ttyS2 answers.
    std::vector<std::string> asked;
    const UartProbe probe = [&](const std::string& devnode) {
        asked.push_back(devnode);
        return devnode == "/dev/ttyS2";
    };
    for (const Case& c : cases) {
        const std::vector<PortEntry> entries = ports_from_devices({c.device}, probe);
        if (!c.label) {
            EXPECT_TRUE(entries.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].name, c.device.devnode) << c.what;
        EXPECT_EQ(entries[0].label, *c.label) << c.what;
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"/dev/ttyS2", "/dev/ttyS3"}));
}

// The legacy UARTs' sysfs directories as the kernel lays them out, in a private tree: the type
// read there decides without the device itself being opened, and only a kernel that reports
// no type leaves the question to the probe.
TEST(ReadUartType, LegacyUartsAreToldApartWithoutOpeningThem)
{
    struct Case {
        const char* sysname;
        std::optional<std::string> type_file; // none: the kernel reports no type
        std::optional<std::string> type;      // as read
        bool listed;
    };
    const std::vector<Case> cases{
        {"ttyS0", "4\n", "4", true},                 // a 16550A answers
        {"ttyS1", "0\n", "0", false},                // nothing behind the port
        {"ttyS2", std::nullopt, std::nullopt, true}, // asked, and answers
    };
    const TempDir sysfs;
    const std::filesystem::path ttys = sysfs.path() / "devices" / "platform" / "serial8250" / "tty";
    std::vector<TtyDevice> devices;
    for (const Case& c : cases) {
        const std::filesystem::path dir = ttys / c.sysname;
        std::filesystem::create_directories(dir);
        if (c.type_file)
            std::ofstream(dir / "type") << *c.type_file;
        const std::optional<std::string> type = read_uart_type(dir);
        EXPECT_EQ(type, c.type) << c.sysname;
        devices.push_back(
            TtyDevice{c.sysname, std::string("/dev/") + c.sysname, {}, type, behind_serial_core(legacy_uart_driver)});
    }
    std::vector<std::string> asked;
    const UartProbe probe = [&](const std::string& devnode) {
        asked.push_back(devnode);
        return true;
    };
    std::vector<std::string> listed, expected;
    for (const PortEntry& entry : ports_from_devices(devices, probe))
        listed.push_back(entry.name);
    for (const Case& c : cases)
        if (c.listed)
            expected.push_back(std::string("/dev/") + c.sysname);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(asked, std::vector<std::string>{"/dev/ttyS2"});
}

// A legacy UART's tty below its driver's platform device, as the kernel lays it out.
FakeSysfsDevice legacy_uart_tty(const std::string& sysname, int minor, std::optional<std::string> type_file)
{
    FakeSysfsDevice tty{"serial8250/tty/" + sysname,
                        "tty",
                        "",
                        {{"uevent", "MAJOR=4\nMINOR=" + std::to_string(minor) + "\nDEVNAME=" + sysname + "\n"}}};
    if (type_file)
        tty.files.emplace("type", *type_file);
    return tty;
}

// The reader itself over a device tree of the test's own in place of the machine's: each tty,
// its UART type and its parents are read there as from the kernel. Every port asked says a
// UART answers, so only a type read from the tree keeps the empty legacy UART off the list,
// and only a type read keeps the present one from being opened at every refresh.
TEST(ListPorts, ReadsEachTtyAndWhatIsAboveItFromTheDeviceTree)
{
    const std::string usb_device = "xhci-hcd.0/usb1/1-1";
    const std::string usb_interface = usb_device + "/1-1:1.0";
    const std::vector<FakeSysfsDevice> tree{
        {"serial8250", "platform", "serial8250", {{"uevent", "DRIVER=serial8250\n"}}},
        legacy_uart_tty("ttyS0", 64, "4\n"),        // a 16550A answers
        legacy_uart_tty("ttyS1", 65, "0\n"),        // nothing behind the port
        legacy_uart_tty("ttyS2", 66, std::nullopt), // the kernel reports no type
        {"xhci-hcd.0", "platform", "xhci-hcd", {{"uevent", "DRIVER=xhci-hcd\n"}}},
        {usb_device,
         "usb",
         "usb",
         {{"uevent", "DEVTYPE=usb_device\nDRIVER=usb\n"},
          {"idVendor", "1a2b\n"},
          {"idProduct", "00ff\n"},
          {"manufacturer", "Maker Inc\n"},
          {"product", "UART Bridge\n"}}},
        {usb_interface, "usb", "ftdi_sio", {{"uevent", "DEVTYPE=usb_interface\nDRIVER=ftdi_sio\n"}}},
        {usb_interface + "/ttyUSB0", "usb-serial", "ftdi_sio", {{"uevent", "DRIVER=ftdi_sio\n"}}},
        {usb_interface + "/ttyUSB0/tty/ttyUSB0", "tty", "", {{"uevent", "MAJOR=188\nMINOR=0\nDEVNAME=ttyUSB0\n"}}},
    };
    const FakeSysfsRun run = run_over_fake_sysfs(tree, [] {
        std::vector<std::string> seen;
        const UartProbe probe = [&](const std::string& devnode) {
            seen.push_back("asked " + devnode);
            return true;
        };
        for (const PortEntry& entry : list_ports_asking(probe))
            seen.push_back(entry.label);
        return seen;
    });
    if (!run.unavailable.empty())
        GTEST_SKIP() << "no private device tree on this machine: " << run.unavailable;
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.lines, (std::vector<std::string>{"asked /dev/ttyS2", "/dev/ttyS0: Serial Port",
                                                   "/dev/ttyS2: Serial Port", "/dev/ttyUSB0: Maker Inc UART Bridge"}));
}

TEST(ListPorts, RunsOnThisMachine)
{
    // Whatever this machine has (possibly nothing): entries are labelled and in order.
    const std::vector<PortEntry> entries = list_ports();
    for (const PortEntry& e : entries) {
        EXPECT_TRUE(e.label.starts_with(e.name + ": ")) << e.label;
        EXPECT_TRUE(e.name.starts_with("/dev/")) << e.name;
    }
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const PortEntry& a, const PortEntry& b) { return port_name_less(a.name, b.name); }));
}

} // namespace
} // namespace kelvo
