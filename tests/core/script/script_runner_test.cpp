// The auto-script runner under a fake clock: the caller plays the poll tick, the worker's
// echoes and the board.
#include "core/script/script_runner.hpp"

#include "core/script/script_parser.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using namespace std::string_literals;

constexpr std::uint64_t max_u64 = std::numeric_limits<std::uint64_t>::max();

ScriptCommands parse_ok(std::string_view text)
{
    auto parsed = parse_script(text);
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        ADD_FAILURE() << error->display();
        return {};
    }
    return std::get<ParsedScript>(std::move(parsed)).commands;
}

std::string echo(std::uint64_t id) { return "\0SENT:"s + std::to_string(id); }

// Drives a runner and writes down what each step asked for: "pass"/"fail"/"timeout",
// "send <text> #<id>" and "done".
class Driver {
public:
    explicit Driver(std::string_view script, std::uint64_t interval = 1000, std::uint64_t next_id = 0)
        : runner(parse_ok(script), interval, next_id)
    {
    }

    // One tick at `now`: lines first, then the step. Returns what the step asked for.
    std::vector<std::string> tick(std::uint64_t now, const std::vector<std::string>& lines = {})
    {
        runner.take_lines(lines);
        const ScriptStepOutcome outcome = runner.step(now);
        std::vector<std::string> out;
        if (outcome.result)
            out.emplace_back(script_condition_name(*outcome.result));
        if (outcome.send) {
            out.push_back("send " + outcome.send->text + " #" + std::to_string(outcome.send->id));
            last_id = outcome.send->id;
        }
        if (outcome.done)
            out.emplace_back("done");
        EXPECT_FALSE(outcome.send && outcome.done) << "a step sends or ends, never both";
        return out;
    }

    // Ticks every `period` ms from `from` until the step asks for something; gives the time
    // and what it asked for.
    std::pair<std::uint64_t, std::vector<std::string>> until_action(std::uint64_t from, std::uint64_t period,
                                                                    std::uint64_t limit = 100000)
    {
        for (std::uint64_t now = from; now <= limit; now += period) {
            auto out = tick(now);
            if (!out.empty())
                return {now, out};
        }
        return {limit, {}};
    }

    ScriptRunner runner;
    std::uint64_t last_id = 0;
};

using Actions = std::vector<std::string>;

TEST(ScriptRunner, EmptyScriptEndsInTheFirstStep)
{
    for (const char* script : {"", "\n  \n\t\n"}) {
        Driver run(script);
        EXPECT_EQ(run.tick(0), Actions{"done"}) << script;
    }
}

TEST(ScriptRunner, SendsWithoutPatternsArePacedByTheInterval)
{
    Driver run("AT\nATI\n", 1000, 7);
    EXPECT_EQ(run.tick(10), Actions{"send AT #7"});
    EXPECT_EQ(run.tick(1009), Actions{});
    EXPECT_EQ(run.tick(1010), Actions{"send ATI #8"});
    EXPECT_EQ(run.tick(2009), Actions{});
    EXPECT_EQ(run.tick(2010), Actions{"done"});
}

TEST(ScriptRunner, ZeroIntervalSendsOneLineAStep)
{
    Driver run("A\nB\nC\n", 0);
    EXPECT_EQ(run.tick(0), Actions{"send A #0"});
    EXPECT_EQ(run.tick(0), Actions{"send B #1"});
    EXPECT_EQ(run.tick(0), Actions{"send C #2"});
    EXPECT_EQ(run.tick(0), Actions{"done"});
}

TEST(ScriptRunner, IdsCountOnFromTheGivenIdAndWrap)
{
    Driver run("A\nB\n", 0, max_u64);
    EXPECT_EQ(run.tick(0), Actions{"send A #18446744073709551615"});
    EXPECT_EQ(run.tick(0), Actions{"send B #0"});
}

TEST(ScriptRunner, SleepPausesExecution)
{
    Driver run("sleep 250\nA\n");
    EXPECT_EQ(run.tick(100), Actions{});
    EXPECT_EQ(run.tick(349), Actions{});
    EXPECT_EQ(run.tick(350), Actions{"send A #0"});
}

// Only board output that arrives after the send's echo counts, and the wait ends at the
// time-out measured from the send.
TEST(ScriptRunner, PatternWaitOutcomes)
{
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> lines; // delivered in the tick after the send
        const char* result;
        std::uint64_t at; // when the step gives the result
    };
    const Case cases[] = {
        {"answer after the echo", "pass_pattern=OK\nATI\n", {echo(0), "OK"}, "pass", 33},
        {"answer before the echo", "pass_pattern=OK\nATI\n", {"OK", echo(0)}, "timeout", 5000},
        {"echo of another send", "pass_pattern=OK\nATI\n", {echo(1), "OK"}, "timeout", 5000},
        {"echo with a plus", "pass_pattern=OK\nATI\n", {"\0SENT:+0"s, "OK"}, "pass", 33},
        {"echo with a blank", "pass_pattern=OK\nATI\n", {"\0SENT: 0"s, "OK"}, "timeout", 5000},
        {"fail pattern", "pass_pattern=OK\nfail_pattern=ERR\nATI\n", {echo(0), "ERROR 5"}, "fail", 33},
        {"both match: pass wins", "fail_pattern=O\npass_pattern=K\nATI\n", {echo(0), "OK"}, "pass", 33},
        {"only a fail pattern", "fail_pattern=ERR\nATI\n", {echo(0), "fine"}, "timeout", 5000},
        {"empty pattern, no echo yet", "pass_pattern=\nATI\n", {}, "pass", 33},
        {"answer split over lines", "pass_pattern=A\\nB\nATI\n", {echo(0), "xA", "By"}, "pass", 33},
        {"short time-out", "timeout=200\npass_pattern=OK\nATI\n", {echo(0)}, "timeout", 200},
        {"time-out set after the send", "pass_pattern=OK\nATI\ntimeout=10\n", {echo(0)}, "timeout", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver run(c.script);
        ASSERT_EQ(run.tick(0), Actions{"send ATI #0"});
        Actions first = run.tick(33, c.lines);
        if (c.at == 33) {
            EXPECT_EQ(first, Actions({c.result, "done"}));
            continue;
        }
        EXPECT_EQ(first, Actions{});
        EXPECT_EQ(run.tick(c.at - 1), Actions{});
        EXPECT_EQ(run.tick(c.at), Actions({c.result, "done"}));
    }
}

TEST(ScriptRunner, LinesOutsideAPatternWaitAreNotCollected)
{
    Driver run("A\npass_pattern=OK\nB\n", 100);
    ASSERT_EQ(run.tick(0), Actions{"send A #0"});
    run.tick(50, {echo(0), "OK"}); // an answer to the send without patterns
    EXPECT_EQ(run.runner.match_text(), "");
    ASSERT_EQ(run.tick(100), Actions{"send B #1"});
    EXPECT_EQ(run.tick(133, {"OK", echo(1), "x", "", "y"}), Actions{});
    EXPECT_EQ(run.runner.match_text(), "x\n\ny");
}

TEST(ScriptRunner, PatternsApplyToTheNextSendOnly)
{
    Driver run("pass_pattern=OK\nA\nB\n", 100);
    ASSERT_EQ(run.tick(0), Actions{"send A #0"});
    ASSERT_EQ(run.tick(10, {echo(0), "OK"}), Actions({"pass", "send B #1"}));
    EXPECT_FALSE(run.runner.awaiting_echo());
    EXPECT_EQ(run.tick(109, {echo(1)}), Actions{});
    EXPECT_EQ(run.tick(110), Actions{"done"});
}

TEST(ScriptRunner, EachLoopPassLogsItsOwnResult)
{
    Driver run("loop=2\nloop_start\npass_pattern=OK\nATI\nloop_end\n", 0);
    ASSERT_EQ(run.tick(0), Actions{"send ATI #0"});
    ASSERT_EQ(run.tick(10, {echo(0), "OK"}), Actions({"pass", "send ATI #1"}));
    EXPECT_EQ(run.tick(20, {echo(1), "nope"}), Actions{});
    EXPECT_EQ(run.tick(5010), Actions({"timeout", "done"}));
}

TEST(ScriptRunner, IfSeesTheResultOfItsOwnLoopPassOrOfTheScript)
{
    // The result before the loop stays the script's; inside a fresh pass there is none yet.
    const char* script = "pass_pattern=OK\nA\n"
                         "loop=1\nloop_start\n"
                         "if pass\nINNER_EARLY\nfi\n"
                         "fail_pattern=.\nB\n"
                         "if fail\nINNER_FAIL\nfi\n"
                         "loop_end\n"
                         "if pass\nOUTER_PASS\nfi\n"
                         "if fail\nOUTER_FAIL\nfi\n";
    Driver run(script, 0);
    ASSERT_EQ(run.tick(0), Actions{"send A #0"});
    ASSERT_EQ(run.tick(1, {echo(0), "OK"}), Actions({"pass", "send B #1"}));
    ASSERT_EQ(run.tick(2, {echo(1), "x"}), Actions({"fail", "send INNER_FAIL #2"}));
    EXPECT_EQ(run.tick(3), Actions{"send OUTER_PASS #3"});
    EXPECT_EQ(run.tick(4), Actions{"done"});
}

// A pattern wait inside an if body gives its result to the script around it: an if body
// keeps no result of its own, so what follows the body sees the newer result.
TEST(ScriptRunner, AWaitInsideAnIfBodySetsTheScriptsResult)
{
    const char* script = "pass_pattern=OK\nA\n"
                         "if pass\nfail_pattern=.\nB\nfi\n"
                         "if fail\nAFTER_FAIL\nfi\n"
                         "if pass\nAFTER_PASS\nfi\n";
    Driver run(script, 0);
    ASSERT_EQ(run.tick(0), Actions{"send A #0"});
    ASSERT_EQ(run.tick(1, {echo(0), "OK"}), Actions({"pass", "send B #1"}));
    EXPECT_EQ(run.tick(2, {echo(1), "x"}), Actions({"fail", "send AFTER_FAIL #2"}));
    EXPECT_EQ(run.tick(3), Actions{"done"});
}

TEST(ScriptRunner, BreakAndStop)
{
    struct Case {
        const char* script;
        Actions actions; // one step each
    };
    const Case cases[] = {
        // break inside an if inside a loop leaves the loop and goes on after it
        {"timeout=0\nloop=5\nloop_start\npass_pattern=never\nA\nif timeout\nbreak\nfi\nloop_end\nZ\n",
         {"send A #0", "timeout", "send Z #1", "done"}},
        // a plain break ends the loop in its first pass
        {"timeout=0\npass_pattern=never\nP\nloop=3\nloop_start\nA\nbreak\nB\nloop_end\nZ\n",
         {"send P #0", "timeout", "send A #1", "send Z #2", "done"}},
        {"A\nbreak\nB\n", {"send A #0", "done"}},
        {"A\nif timeout\nbreak\nfi\nB\n", {"send A #0", "send B #1", "done"}},
        {"loop=2\nloop_start\nA\nloop=2\nloop_start\nstop\nloop_end\nloop_end\nB\n", {"send A #0", "done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Driver run(c.script, 0);
        Actions all;
        for (std::uint64_t now = 0; now < 20 && (all.empty() || all.back() != "done"); ++now)
            for (auto& a : run.tick(now))
                all.push_back(a);
        EXPECT_EQ(all, c.actions);
    }
}

TEST(ScriptRunner, LoopWithoutSendsYieldsAfterTheIterationCap)
{
    // 1 + 3 per pass + 1: the loop takes two steps, the send comes in the second.
    Driver run("loop=5000\nloop_start\ntimeout=1\nloop_end\nA\n", 0);
    EXPECT_EQ(run.tick(0), Actions{});
    EXPECT_EQ(run.tick(1), Actions{"send A #0"});

    Driver zero("loop=0\nloop_start\nA\nloop_end\nB\n", 0);
    EXPECT_EQ(zero.tick(0), Actions{"send B #0"});

    // A loop that never ends still hands control back every step.
    Driver forever("loop=4294967295\nloop_start\nloop_end\n", 0);
    for (std::uint64_t now = 0; now < 5; ++now)
        EXPECT_EQ(forever.tick(now), Actions{});
}

TEST(ScriptRunner, HugeSleepsAndTimeOutsSaturate)
{
    Driver sleeping("sleep 18446744073709551615\nA\n");
    EXPECT_EQ(sleeping.tick(10), Actions{});
    EXPECT_EQ(sleeping.tick(max_u64 - 1), Actions{});
    EXPECT_EQ(sleeping.tick(max_u64), Actions{"send A #0"});

    Driver waiting("timeout=18446744073709551615\npass_pattern=OK\nA\n", max_u64);
    ASSERT_EQ(waiting.tick(5), Actions{"send A #0"});
    EXPECT_EQ(waiting.tick(max_u64 - 1), Actions{});
    EXPECT_EQ(waiting.tick(max_u64), Actions({"timeout", "done"}));

    // After a send without patterns the interval saturates too.
    Driver paced("A\nB\n", max_u64);
    ASSERT_EQ(paced.tick(3), Actions{"send A #0"});
    EXPECT_EQ(paced.tick(max_u64 - 1), Actions{});
    EXPECT_EQ(paced.tick(max_u64), Actions{"send B #1"});
}

TEST(ScriptRunner, LongWaitsKeepOnlyTheTailOfTheSearchedText)
{
    Driver run("timeout=100000\npass_pattern=END\nA\n");
    ASSERT_EQ(run.tick(0), Actions{"send A #0"});
    ASSERT_EQ(run.tick(1, {echo(0)}), Actions{});
    // Three-byte characters only, so a cut lands inside one unless moved back.
    std::string line;
    for (int i = 0; i < 333; ++i)
        line += "\xE2\x82\xAC";
    std::size_t longest = 0;
    for (std::uint64_t now = 2; now < 400; ++now) {
        ASSERT_EQ(run.tick(now, {line}), Actions{}) << now;
        longest = std::max(longest, run.runner.match_text().size());
        ASSERT_FALSE(run.runner.match_text().empty());
        const auto first = static_cast<unsigned char>(run.runner.match_text().front());
        ASSERT_NE(first & 0xC0, 0x80) << "cut inside a character at tick " << now;
    }
    EXPECT_LE(longest, ScriptRunner::match_text_limit + 2 * (line.size() + 1));
    EXPECT_GE(run.runner.match_text().size(), ScriptRunner::match_text_overlap);
    // A match that straddles the end of what was searched is still found.
    Driver straddle("timeout=100000\npass_pattern=ZE\\nN\nA\n");
    ASSERT_EQ(straddle.tick(0), Actions{"send A #0"});
    ASSERT_EQ(straddle.tick(1, {echo(0)}), Actions{});
    for (std::uint64_t now = 2; now < 300; ++now)
        ASSERT_EQ(straddle.tick(now, {line}), Actions{});
    EXPECT_EQ(straddle.tick(300, {line + "ZE"}), Actions{});
    EXPECT_EQ(straddle.tick(301, {"N"}), Actions({"pass", "done"}));
}

TEST(ScriptRunner, OldTextIsNotSearchedAgainWithoutBound)
{
    // "BEGIN" lies far behind the searched end once 100 KB more arrived, so a pattern that
    // needs it no longer matches; within the overlap it still does.
    Driver run("timeout=100000\npass_pattern=BEGIN[^!]*!\nA\n");
    ASSERT_EQ(run.tick(0), Actions{"send A #0"});
    ASSERT_EQ(run.tick(1, {echo(0), "BEGIN"}), Actions{});
    for (std::uint64_t now = 2; now < 102; ++now)
        ASSERT_EQ(run.tick(now, {std::string(1000, 'y')}), Actions{});
    EXPECT_EQ(run.tick(102, {"!"}), Actions{});

    Driver near("timeout=100000\npass_pattern=BEGIN[^!]*!\nA\n");
    ASSERT_EQ(near.tick(0), Actions{"send A #0"});
    ASSERT_EQ(near.tick(1, {echo(0), "BEGIN"}), Actions{});
    for (std::uint64_t now = 2; now < 12; ++now)
        ASSERT_EQ(near.tick(now, {std::string(1000, 'y')}), Actions{});
    EXPECT_EQ(near.tick(12, {"!"}), Actions({"pass", "done"}));
}

} // namespace
} // namespace kelvo
