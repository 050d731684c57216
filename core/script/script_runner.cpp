#include "core/script/script_runner.hpp"

#include "core/dispatch/send_echo.hpp"
#include "core/text/utf8_bytes.hpp"
#include "core/timing/deadline.hpp"

#include <type_traits>
#include <utility>

namespace kelvo {
namespace {

// Moves a byte offset back to the first byte of the UTF-8 character it falls in. A character
// has at most three continuation bytes, so a run of stray ones never drags the offset far.
std::size_t character_start(std::string_view text, std::size_t offset)
{
    for (int backed = 0; backed < 3 && offset > 0 && offset < text.size() && is_utf8_continuation(text[offset]);
         ++backed)
        --offset;
    return offset;
}

} // namespace

std::string_view script_condition_name(ScriptCondition condition)
{
    switch (condition) {
    case ScriptCondition::Pass: return "pass";
    case ScriptCondition::Fail: return "fail";
    case ScriptCondition::Timeout: return "timeout";
    }
    return "timeout";
}

ScriptRunner::ScriptRunner(ScriptCommands commands, std::uint64_t interval_ms, std::uint64_t next_id)
    : last_id_(next_id - 1), // wraps for the very first id, so that the first send gets next_id
      interval_ms_(interval_ms)
{
    frames_.emplace_back(Block{std::move(commands), 0, false, std::nullopt});
}

void ScriptRunner::take_lines(std::span<const std::string> lines)
{
    for (const std::string& line : lines)
        take_line(line);
}

void ScriptRunner::take_line(std::string_view line)
{
    if (is_send_echo(line)) {
        if (awaited_echo_ && send_echo_id(line) == awaited_echo_)
            awaited_echo_.reset();
        return; // echoes are bookkeeping, never board output
    }
    // Output from before the echo may answer an earlier send; output outside a pattern wait
    // answers nothing the script asked.
    if (awaited_echo_ || !std::holds_alternative<PatternWait>(wait_))
        return;
    if (!match_text_.empty())
        match_text_ += '\n';
    match_text_ += line;
    if (searched_ > match_text_limit) {
        const std::size_t cut = character_start(match_text_, searched_ - match_text_overlap);
        match_text_.erase(0, cut);
        searched_ -= cut;
    }
}

bool ScriptRunner::pattern_seen(const std::optional<Pattern>& pattern) const
{
    if (!pattern)
        return false;
    if (match_text_.size() == searched_ && searched_ != 0)
        return false;
    // Text already searched is searched again only as far back as a match could reach into
    // the new text, so a long wait costs no more per tick than the new output.
    const std::size_t start =
        character_start(match_text_, searched_ > match_text_overlap ? searched_ - match_text_overlap : 0);
    return pattern->find(match_text_, start);
}

std::optional<ScriptCondition>* ScriptRunner::innermost_loop()
{
    for (std::size_t i = frames_.size(); i-- > 0;) {
        auto* block = std::get_if<Block>(&frames_[i]);
        if (block != nullptr && (block->loop_pass || i == 0))
            return &block->result;
    }
    return nullptr;
}

void ScriptRunner::clear_match_text()
{
    match_text_.clear();
    searched_ = 0;
}

ScriptStepOutcome ScriptRunner::step(std::uint64_t now_ms)
{
    ScriptStepOutcome outcome;

    if (const auto* sleep = std::get_if<SleepUntil>(&wait_)) {
        if (now_ms < sleep->until_ms)
            return outcome;
        wait_ = NoWait{};
    } else if (const auto* patterns = std::get_if<PatternWait>(&wait_)) {
        ScriptCondition result{};
        if (pattern_seen(patterns->pass)) {
            result = ScriptCondition::Pass;
        } else if (pattern_seen(patterns->fail)) {
            result = ScriptCondition::Fail;
        } else if (now_ms < deadline_ms_) {
            searched_ = match_text_.size();
            return outcome;
        } else {
            result = ScriptCondition::Timeout;
        }
        if (auto* slot = innermost_loop())
            *slot = result;
        wait_ = NoWait{};
        awaited_echo_.reset();
        clear_match_text();
        outcome.result = result;
    }

    for (std::size_t i = 0; i < max_iterations_per_step; ++i)
        if (!execute_one(now_ms, outcome))
            break;
    return outcome;
}

bool ScriptRunner::execute_one(std::uint64_t now_ms, ScriptStepOutcome& outcome)
{
    if (frames_.empty()) {
        outcome.done = true;
        return false;
    }

    if (auto* loop = std::get_if<Loop>(&frames_.back())) {
        if (loop->passes_left > 0) {
            --loop->passes_left;
            ScriptCommands pass = loop->body; // each pass runs on its own copy
            frames_.emplace_back(Block{std::move(pass), 0, true, std::nullopt});
        } else {
            frames_.pop_back();
        }
        return true;
    }

    auto& block = std::get<Block>(frames_.back());
    if (block.position >= block.commands.size()) {
        frames_.pop_back();
        return true;
    }
    // Taken out by value: pushing a frame below may move the block.
    ScriptCommand command = block.commands[block.position++];

    return std::visit(
        [&](auto& c) -> bool {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, ScriptCommand::Send>) {
                ++last_id_;
                if (!armed_pass_ && !armed_fail_) {
                    wait_ = SleepUntil{deadline_after(now_ms, interval_ms_)};
                } else {
                    awaited_echo_ = last_id_;
                    clear_match_text();
                    wait_ =
                        PatternWait{std::exchange(armed_pass_, std::nullopt), std::exchange(armed_fail_, std::nullopt)};
                    deadline_ms_ = deadline_after(now_ms, timeout_ms_);
                }
                outcome.send = ScriptSend{std::move(c.text), last_id_};
                return false; // at most one line a step
            } else if constexpr (std::is_same_v<T, ScriptCommand::Sleep>) {
                wait_ = SleepUntil{deadline_after(now_ms, c.milliseconds)};
                return false;
            } else if constexpr (std::is_same_v<T, ScriptCommand::Timeout>) {
                timeout_ms_ = c.milliseconds;
            } else if constexpr (std::is_same_v<T, ScriptCommand::PassPattern>) {
                armed_pass_ = std::move(c.pattern);
            } else if constexpr (std::is_same_v<T, ScriptCommand::FailPattern>) {
                armed_fail_ = std::move(c.pattern);
            } else if constexpr (std::is_same_v<T, ScriptCommand::If>) {
                auto* slot = innermost_loop();
                if (slot != nullptr && *slot == c.condition)
                    frames_.emplace_back(Block{std::move(c.body), 0, false, std::nullopt});
            } else if constexpr (std::is_same_v<T, ScriptCommand::Loop>) {
                frames_.emplace_back(Loop{std::move(c.body), c.count});
            } else if constexpr (std::is_same_v<T, ScriptCommand::Break>) {
                while (!frames_.empty()) {
                    const auto* popped = std::get_if<Block>(&frames_.back());
                    const bool left_pass = popped != nullptr && popped->loop_pass;
                    frames_.pop_back();
                    if (left_pass) {
                        if (!frames_.empty() && std::holds_alternative<Loop>(frames_.back()))
                            frames_.pop_back();
                        break;
                    }
                }
            } else if constexpr (std::is_same_v<T, ScriptCommand::Stop>) {
                frames_.clear();
            }
            return true;
        },
        command.value);
}

} // namespace kelvo
