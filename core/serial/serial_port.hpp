#pragma once
// A serial port opened for exclusive use: raw 8-bit transfer at any speed, a read that
// tells "nothing arrived in time" apart from "the port is gone", and a write that either
// delivers every byte or says why not. Owns the file descriptor; move-only.

#include "core/serial/port_settings.hpp"
#include "core/text/failure.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvo {

enum class ReadStatus : std::uint8_t {
    Data,     // `count` bytes (at least one) were read
    TimedOut, // nothing arrived within the time-out; the port is still fine
    Error,    // the port failed or was hung up (unplugged): it is of no further use
};

struct [[nodiscard]] ReadResult {
    ReadStatus status = ReadStatus::TimedOut;
    std::size_t count = 0; // bytes placed at the start of the buffer, for Data
    std::string error;     // what went wrong, for Error
};

class SerialPort {
public:
    // Refusals that no device could satisfy on this platform come first, without touching
    // the device: a parity index of 3 or more, then a stop-bits index other than 0 or 2.
    // Every other failure is the system's description of the error ("No such file or
    // directory", "Device or resource busy" when another opener holds the device, ...).
    [[nodiscard]] static OrFailure<SerialPort> open(const PortSettings& settings);

    // The step of open() that applies the frame and the speed to the descriptor it has just
    // opened and made exclusive: 0, or the errno of the call that failed.
    using LineSetup = int (*)(int fd, const PortSettings& settings);

    // open() with `setup` in place of that step. No pseudo-terminal refuses a line setting,
    // so this is how the refusal is tried without a real device.
    [[nodiscard]] static OrFailure<SerialPort> open(const PortSettings& settings, LineSetup setup);

    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    SerialPort(SerialPort&& other) noexcept;
    SerialPort& operator=(SerialPort&& other) noexcept;
    ~SerialPort();

    // False only for a port that was moved from.
    bool is_open() const noexcept { return fd_ >= 0; }

    // Waits at most `timeout_ms` for input, then reads what is there, up to buf.size().
    ReadResult read(std::span<std::uint8_t> buf, int timeout_ms);

    // Waits without a time limit for input, a hang-up, or `wake_fd` turning readable, then
    // reads what is there. A wake with nothing to read is TimedOut; `wake_fd` is left as it is.
    ReadResult read_or_wake(std::span<std::uint8_t> buf, int wake_fd);

    // Reads what is already waiting, without waiting for more: TimedOut when nothing is.
    ReadResult read_waiting(std::span<std::uint8_t> buf);

    // How long write_all waits, unless told otherwise, for the driver to take one more byte.
    static constexpr std::chrono::milliseconds write_stall_limit{1000};

    // Writes every byte, waiting for room in the driver's buffer when it is full. Gives up
    // with a failure when no byte could be written for `stall_limit`, so a stalled port never
    // blocks the caller for good, while a long send that keeps draining takes as long as it
    // needs. After a failure some bytes may have been written.
    [[nodiscard]] std::optional<Failure> write_all(std::span<const std::uint8_t> bytes,
                                                   std::chrono::milliseconds stall_limit = write_stall_limit);

private:
    explicit SerialPort(int fd) noexcept : fd_(fd) {}
    void close() noexcept;
    ReadResult wait_and_read(std::span<std::uint8_t> buf, int timeout_ms, int wake_fd);

    int fd_ = -1;
};

} // namespace kelvo
