#pragma once
// The eFuse job: the chip's fuse map layout, and the machinery that writes a fuse program
// one acknowledged line at a time, reads the whole map back with "AT+OTP=RMAP" and compares
// it. The poll tick drives it with every batch of lines and the worker's port events.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/dispatch/chip_tables.hpp"
#include "core/efuse/efuse_job_output.hpp"
#include "core/efuse/efuse_program.hpp"

namespace kelvo {

class EfuseJob {
public:
    // Tracked ids of program lines start far above the script runner's, so the two never meet.
    static constexpr std::uint64_t first_echo_id = std::uint64_t{1} << 48;
    static constexpr std::uint64_t pacing_ms = 200;             // after an "OK", before the next line
    static constexpr std::uint64_t reply_timeout_ms = 3000;     // for each line's reply
    static constexpr std::uint64_t read_back_timeout_ms = 4000; // between rows of the read-back
    static constexpr std::string_view read_map_command = "AT+OTP=RMAP";

    using Map = std::vector<std::optional<std::uint8_t>>;

    explicit EfuseJob(EfuseJobOutput& output);

    // Installs the chip's map layout: ends whatever runs ("chip changed"), empties the map,
    // forgets the last map read, and shows the labels and the empty grid.
    void layout_for_chip(ChipId chip);

    // Ends whatever runs for `reason` ("port reopened", "port closed", "port lost",
    // "chip changed"), saying so only when a program or its read-back was stopped.
    void program_result(std::string_view reason);

    // A reconnected port may face another board: the last map read no longer counts.
    void forget_last_map_read() { last_map_read_.reset(); }

    // One poll tick: the tick's lines (tracked-send echoes included), then the program's
    // pacing and time-outs and the read-back's time-out, on the caller's millisecond clock.
    void step(const std::vector<std::string>& batch, std::uint64_t now_ms);

    // The page's Program and Read. Nothing in the window reaches them while the eFuse page is
    // switched off. Each does nothing and gives false while a program or a read-back runs or
    // the chip has no map.
    bool start_program(EfuseProgram program, std::uint64_t now_ms);
    bool start_map_read(std::uint64_t now_ms);

    ChipId chip() const { return chip_; }
    const Map& map() const { return map_; }
    const std::optional<std::vector<std::uint8_t>>& last_map_read() const { return last_map_read_; }
    bool programming() const { return program_.has_value(); }
    bool reading_back() const { return read_back_.has_value(); }
    std::uint64_t next_echo_id() const { return next_echo_id_; }

private:
    struct ReadBack {
        Map bytes;
        std::size_t expected = 0;
        std::size_t received = 0;
        std::uint64_t deadline_ms = 0;
        std::optional<EfuseProgram> program; // none for a plain map read
    };

    // What one step of the program asks for.
    struct Send {
        std::string line;
        std::uint64_t id = 0;
    };
    struct AllWritten {};
    struct Stop {
        std::string text;
    };
    using Action = std::variant<std::monostate, Send, AllWritten, Stop>;

    Action take_program_line(const std::string& line);
    Action advance_program(std::uint64_t now_ms);
    void program_step(Action action, std::uint64_t now_ms);
    void take_read_back_line(const std::string& line, std::uint64_t now_ms);
    void finish_read_back();
    void show_map();

    EfuseJobOutput& out_;
    ChipId chip_ = 0;
    Map map_;
    std::optional<std::vector<std::uint8_t>> last_map_read_;
    std::optional<EfuseProgram> program_;
    std::optional<ReadBack> read_back_;
    std::uint64_t next_echo_id_ = first_echo_id;
};

} // namespace kelvo
