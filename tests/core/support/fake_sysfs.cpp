#include "tests/core/support/fake_sysfs.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

// Set in the child alone, once its trees are mounted: everywhere else a tmpfs of the machine's
// own below /sys/ (/sys/fs/cgroup on some) is reported as what it is.
bool fake_trees_mounted = false;

// The device manager's library refuses a device whose directory is not on sysfs. In the child
// a tmpfs below /sys/ is one of its trees, and is reported as sysfs.
template <typename Statfs>
int as_sysfs(int fd, Statfs* buf, int result)
{
    if (result != 0 || !fake_trees_mounted || buf->f_type != TMPFS_MAGIC)
        return result;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path);
    if (n > 0 && std::string_view(path, static_cast<std::size_t>(n)).starts_with("/sys/"))
        buf->f_type = SYSFS_MAGIC;
    return result;
}

template <typename Statfs>
int real_fstatfs(const char* name, int fd, Statfs* buf)
{
    using Function = int (*)(int, Statfs*);
    const auto real = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
    if (real == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return as_sysfs(fd, buf, real(fd, buf));
}

} // namespace

// The library calls one or the other, depending on how it was built.
extern "C" int fstatfs(int fd, struct statfs* buf) noexcept { return real_fstatfs("fstatfs", fd, buf); }
extern "C" int fstatfs64(int fd, struct statfs64* buf) noexcept { return real_fstatfs("fstatfs64", fd, buf); }

namespace kelvo {
namespace {

namespace fs = std::filesystem;

const fs::path platform_devices = "/sys/devices/platform";
const fs::path tty_class = "/sys/class/tty";
// The device manager's own database, which would add the machine's properties to a device
// numbered like one of its own.
const fs::path device_database = "/run/udev";

// A step of making the child's trees that failed.
struct SetupError {
    std::string what;
    bool refused; // by the system's permissions, not by a fault
};

SetupError setup_error(const std::string& step, int error)
{
    return {step + ": " + std::strerror(error), error == EPERM || error == EACCES};
}

bool write_text(const fs::path& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// A user namespace in which this process is root, so that it may mount in a mount namespace of
// its own.
std::optional<SetupError> enter_user_namespace()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return setup_error("unshare a user and a mount namespace", errno);
    if (!write_text("/proc/self/setgroups", "deny") ||
        !write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
        !write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
        return SetupError{"map this user into the user namespace", true};
    return std::nullopt;
}

std::optional<SetupError> mount_empty_tree(const fs::path& where)
{
    if (::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "mode=0755") != 0)
        return setup_error("mount a tmpfs on " + where.string(), errno);
    return std::nullopt;
}

std::optional<SetupError> make_private_trees()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const SetupError plain = setup_error("unshare a mount namespace", errno);
        if (std::optional<SetupError> error = enter_user_namespace())
            return SetupError{plain.what + "; " + error->what, true};
    }
    // A new mount namespace still shares its mounts' events with the one it was copied from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return setup_error("make every mount private", errno);
    for (const fs::path& where : {platform_devices, tty_class})
        if (std::optional<SetupError> error = mount_empty_tree(where))
            return error;
    if (std::error_code ec; fs::is_directory(device_database, ec))
        if (std::optional<SetupError> error = mount_empty_tree(device_database))
            return error;
    return std::nullopt;
}

void lay_out(const std::vector<FakeSysfsDevice>& devices)
{
    for (const FakeSysfsDevice& device : devices) {
        const fs::path dir = platform_devices / device.path;
        fs::create_directories(dir);
        if (!device.subsystem.empty()) {
            fs::create_symlink(device.subsystem == "tty" ? tty_class : fs::path("/sys/bus") / device.subsystem,
                               dir / "subsystem");
            if (!device.driver.empty())
                fs::create_symlink(fs::path("/sys/bus") / device.subsystem / "drivers" / device.driver, dir / "driver");
        }
        for (const auto& [name, text] : device.files)
            if (!write_text(dir / name, text))
                throw std::runtime_error("cannot write " + (dir / name).string());
        if (device.subsystem == "tty")
            fs::create_symlink(dir, tty_class / dir.filename());
    }
}

void write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The child's report: its first line says how it went ("ran", "unavailable", "failed"), the
// rest are the body's lines or the reason.
[[noreturn]] void run_child(int report, const std::vector<FakeSysfsDevice>& devices,
                            const std::function<std::vector<std::string>()>& body)
{
    std::string text;
    try {
        if (std::optional<SetupError> error = make_private_trees()) {
            text = (error->refused ? "unavailable\n" : "failed\n") + error->what;
        } else {
            lay_out(devices);
            fake_trees_mounted = true;
            text = "ran\n";
            for (const std::string& line : body())
                text += line + "\n";
        }
    } catch (const std::exception& e) {
        text = std::string("failed\n") + e.what();
    }
    write_all(report, text);
    ::_exit(0); // nothing of the test process's own is to run down here
}

} // namespace

FakeSysfsRun run_over_fake_sysfs(const std::vector<FakeSysfsDevice>& devices,
                                 const std::function<std::vector<std::string>()>& body)
{
    FakeSysfsRun run;
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        run.failure = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        run.failure = std::string("fork: ") + std::strerror(errno);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        return run;
    }
    if (child == 0) {
        ::close(pipe_ends[0]);
        run_child(pipe_ends[1], devices, body);
    }
    ::close(pipe_ends[1]);
    std::string report;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.failure = "the child ended with wait status " + std::to_string(status) + " after: " + report;
        return run;
    }
    const std::size_t end = report.find('\n');
    const std::string outcome = report.substr(0, end);
    const std::string rest = end == std::string::npos ? std::string() : report.substr(end + 1);
    if (outcome == "ran") {
        for (std::size_t start = 0; start < rest.size();) {
            const std::size_t line_end = std::min(rest.find('\n', start), rest.size());
            run.lines.push_back(rest.substr(start, line_end - start));
            start = line_end + 1;
        }
    } else if (outcome == "unavailable") {
        run.unavailable = rest;
    } else {
        run.failure = outcome == "failed" ? rest : "no report from the child: " + report;
    }
    return run;
}

} // namespace kelvo
