// The feature tests compare what a feature sent as texts: the fake must tell every command
// the worker takes by a text of its own, so that no command reads as another in them.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

TEST(FakeContext, TellsEveryCommandByItsOwnName)
{
    std::set<std::string> names;
    const auto check = [&](const SerialCommand& command) {
        const std::string text = command_text(command);
        EXPECT_FALSE(text.starts_with("unknown command")) << text;
        EXPECT_TRUE(names.insert(text.substr(0, text.find(' '))).second) << text << " is told like another command";
    };
    [&]<std::size_t... I>(std::index_sequence<I...>) { (check(SerialCommand(std::in_place_index<I>)), ...); }
    (std::make_index_sequence<std::variant_size_v<SerialCommand>>());
}

} // namespace
} // namespace kelvo
