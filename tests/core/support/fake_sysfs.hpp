#pragma once
// A few devices of a test's own in place of the machine's, as the device manager's library
// sees them: a child process with a mount namespace of its own mounts empty trees over the
// platform devices and the tty class, lays the devices out there as the kernel would, and runs
// the code under test. The test process's own mounts are never touched. Linked into the core
// tests alone, since it also answers fstatfs for those trees as sysfs would.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kelvo {

// One device directory of the tree.
struct FakeSysfsDevice {
    std::string path;      // below /sys/devices/platform: "serial8250/tty/ttyS0"
    std::string subsystem; // names its "subsystem" link; a "tty" device is also listed in /sys/class/tty
    std::string driver;    // names its "driver" link; empty: none
    std::map<std::string, std::string> files; // its attributes by name: "uevent", "type", ...
};

struct FakeSysfsRun {
    std::vector<std::string> lines; // what the body returned
    std::string unavailable;        // why this machine lets no such tree be made; empty when it does
    std::string failure;            // what else went wrong; empty when nothing did
};

// Runs `body` in a child process that sees `devices` and no other platform device or tty, and
// hands back the lines it returns (each without a line end). The child first tries a mount
// namespace of its own and, refused that, one inside a user namespace of its own.
FakeSysfsRun run_over_fake_sysfs(const std::vector<FakeSysfsDevice>& devices,
                                 const std::function<std::vector<std::string>()>& body);

} // namespace kelvo
