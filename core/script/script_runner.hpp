#pragma once
// Runs a parsed auto script against the board, one step per poll tick, without blocking and
// without a thread of its own. Each line to send carries an id; the worker echoes that id on
// the line sink once the line has gone out, and only board lines that arrive after the echo
// are searched for the pass and fail patterns armed before the send. Time is whatever
// millisecond clock the caller passes in, so the whole state machine runs under a fake clock
// in tests.

#include "core/script/pattern.hpp"
#include "core/script/script_command.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvo {

// "pass", "fail" or "timeout": the auto log's name of a pattern wait's outcome.
std::string_view script_condition_name(ScriptCondition condition);

// A line the runner wants to go out, with the id its echo will carry.
struct ScriptSend {
    std::string text;
    std::uint64_t id = 0;
};

// What one step asks its caller to do, in this order: log the outcome of a pattern wait that
// ended, then either send one line or end the run (never both).
struct ScriptStepOutcome {
    std::optional<ScriptCondition> result;
    std::optional<ScriptSend> send;
    bool done = false;
};

class ScriptRunner {
public:
    static constexpr std::uint64_t default_timeout_ms = 5000;
    // A loop without sends or sleeps must not freeze the window: a step stops after this many
    // commands and the next tick goes on from there.
    static constexpr std::size_t max_iterations_per_step = 10000;
    // Board output collected during one pattern wait is cut back once the part already
    // searched grows past the limit; the tail kept lets a match straddle the cut.
    static constexpr std::size_t match_text_limit = 262144;
    static constexpr std::size_t match_text_overlap = 65536;

    // The run's first send gets next_id; interval_ms is the pause after a send that armed no
    // pattern.
    ScriptRunner(ScriptCommands commands, std::uint64_t interval_ms, std::uint64_t next_id);

    // The lines the board (and the worker's echoes) produced since the last call, in order.
    void take_lines(std::span<const std::string> lines);
    void take_line(std::string_view line);

    // One step at time now_ms.
    ScriptStepOutcome step(std::uint64_t now_ms);

    // For inspection: the board output collected for the current pattern wait, LF-joined.
    const std::string& match_text() const { return match_text_; }
    bool awaiting_echo() const { return awaited_echo_.has_value(); }

private:
    struct Block {
        ScriptCommands commands;
        std::size_t position = 0;
        bool loop_pass = false;
        std::optional<ScriptCondition> result;
    };
    struct Loop {
        ScriptCommands body;
        std::uint32_t passes_left = 0;
    };
    using Frame = std::variant<Block, Loop>;

    struct NoWait {};
    struct SleepUntil {
        std::uint64_t until_ms;
    };
    struct PatternWait {
        std::optional<Pattern> pass;
        std::optional<Pattern> fail;
    };
    using Wait = std::variant<NoWait, SleepUntil, PatternWait>;

    // Whether the pattern occurs in the match text grown since the last search.
    bool pattern_seen(const std::optional<Pattern>& pattern) const;
    // The result slot of the innermost loop pass, or of the script outside every loop.
    std::optional<ScriptCondition>* innermost_loop();
    // Runs one command of the top frame; false when execution ends for this step.
    bool execute_one(std::uint64_t now_ms, ScriptStepOutcome& outcome);
    void clear_match_text();

    std::uint64_t last_id_;
    std::optional<std::uint64_t> awaited_echo_;
    std::vector<Frame> frames_;
    std::string match_text_;
    std::optional<Pattern> armed_pass_;
    std::optional<Pattern> armed_fail_;
    Wait wait_ = NoWait{};
    std::uint64_t deadline_ms_ = 0;
    std::uint64_t interval_ms_;
    std::uint64_t timeout_ms_ = default_timeout_ms;
    std::size_t searched_ = 0;
};

} // namespace kelvo
