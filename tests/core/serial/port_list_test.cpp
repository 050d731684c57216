#include "core/serial/port_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvo {
namespace {

PortRecord usb(std::optional<std::string> manufacturer, std::optional<std::string> product,
               std::uint16_t vid = 0x1a2b, std::uint16_t pid = 0x00ff)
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
        {"/dev/tty1", "/dev/ttyA1", "/dev/ttyAB0", "/dev/tty\xc3\xa9" "0"},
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
