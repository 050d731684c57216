// Arbitrary bytes as a script file: the parser must give a tree or an error, never crash,
// and every pattern it compiled must search any text, valid UTF-8 or not, from any offset.

#include "core/script/script_parser.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using kelvo::ScriptCommand;
using kelvo::ScriptCommands;

void search(const kelvo::Pattern& pattern, std::string_view input)
{
    static const std::string_view texts[] = {
        "",
        "OK",
        "ATI\nOK\r\nERROR 12 12\n",
        "caf\xC3\xA9 \xE2\x80\xAF\xF0\x9F\x98\x80 done",
        "\xFF\xFE\xC3\x28\xE2\x82\xF0\x90\x80 OK \xC3",
    };
    for (auto text : texts)
        for (std::size_t start = 0; start <= text.size() + 1; start += 3)
            (void)pattern.find(text, start);
    // The script itself is as hostile a subject as any.
    (void)pattern.find(input);
    (void)pattern.find(input, input.size() / 2);
    (void)pattern.source().size();
}

void walk(const ScriptCommands& commands, std::string_view input)
{
    for (const auto& command : commands) {
        if (const auto* pass = std::get_if<ScriptCommand::PassPattern>(&command.value))
            search(pass->pattern, input);
        else if (const auto* fail = std::get_if<ScriptCommand::FailPattern>(&command.value))
            search(fail->pattern, input);
        else if (const auto* branch = std::get_if<ScriptCommand::If>(&command.value))
            walk(branch->body, input);
        else if (const auto* loop = std::get_if<ScriptCommand::Loop>(&command.value))
            walk(loop->body, input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto result = kelvo::parse_script(input);
    if (auto* error = std::get_if<kelvo::ScriptError>(&result)) {
        (void)error->display();
        return 0;
    }
    ScriptCommands copy;
    {
        const auto script = std::get<kelvo::ParsedScript>(std::move(result));
        copy = script.commands;
    }
    // The copy must stand on its own once the original tree is gone.
    walk(copy, input);
    return 0;
}
