// The status line as the features write it and the controller marks its ticks: what the user
// reads after each sequence of texts.
#include "app/feature/status_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

// One step of a sequence: "tick" and "end" bracket a poll tick, "!text" is a failure, any
// other text an ordinary one.
void run(StatusLine& status, const std::vector<std::string>& steps)
{
    for (const std::string& step : steps) {
        if (step == "tick")
            status.begin_tick();
        else if (step == "end")
            status.end_tick();
        else if (step.starts_with('!'))
            status.show_failure(QString::fromStdString(step.substr(1)));
        else
            status.show(QString::fromStdString(step));
    }
}

TEST(StatusLine, KeepsEveryFailureOfATickAndReplacesOtherwise)
{
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        const char* shown;
    };
    const Case cases[] = {
        {"outside a tick the last text wins", {"A", "!F", "B"}, "B"},
        {"outside a tick a failure replaces a failure", {"!F1", "!F2"}, "F2"},
        {"ordinary texts of a tick replace each other", {"tick", "A", "B"}, "B"},
        {"a failure replaces the ordinary text before it", {"tick", "A", "!F"}, "F"},
        {"failures of a tick are joined in order", {"tick", "!F1", "!F2", "!F3"}, "F1 \u00B7 F2 \u00B7 F3"},
        {"an ordinary text follows the failures", {"tick", "!F", "A"}, "F \u00B7 A"},
        {"and replaces only the ordinary text after them", {"tick", "!F", "A", "B"}, "F \u00B7 B"},
        {"a later failure takes the place of that text", {"tick", "!F1", "A", "!F2"}, "F1 \u00B7 F2"},
        {"an empty text adds nothing", {"tick", "!F", ""}, "F"},
        {"after the tick an ordinary text replaces them", {"tick", "!F1", "!F2", "end", "A"}, "A"},
        {"and so does a failure", {"tick", "!F1", "!F2", "end", "!F3"}, "F3"},
        {"a new tick starts afresh", {"tick", "!F1", "end", "tick", "A", "!F2"}, "F2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppState state;
        StatusLine status{state};
        run(status, c.steps);
        EXPECT_EQ(state.status_text().toStdString(), c.shown);
    }
}

} // namespace
} // namespace kelvo
