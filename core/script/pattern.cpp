#include "core/script/pattern.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace kelvo {

struct Pattern::Compiled {
    std::string source;
    pcre2_code* code = nullptr;
    // The machine code is made at the first search, not at compile time: a script names
    // many patterns, and most are searched for a few times at most, if at all.
    mutable std::once_flag jit_once;

    Compiled() = default;
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
    ~Compiled() { pcre2_code_free(code); }
};

namespace {

// "$" holds only at the very end of the text, not also before a final line feed, so that
// "^" and "$" mean exactly the two ends of the collected board output. \C is locked out:
// in UTF-8 mode it can leave the engine inside a multi-byte character.
constexpr std::uint32_t compile_options =
    PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_BACKSLASH_C;

// A hostile pattern such as "(a|aa)+$" would otherwise backtrack for ages on the UI thread.
// The counts apply to each start position; a search that reaches one ends at once and
// finds nothing. The depth and heap limits bind only where the interpreter runs (no JIT).
constexpr std::uint32_t match_limit = 1'000'000;
constexpr std::uint32_t depth_limit = 1'000'000;
constexpr std::uint32_t heap_limit_kib = 64 * 1024;
// A repeated group with alternatives, "(?:a|b)*c", takes JIT stack for every repetition:
// 16 MiB covers such a group across the runner's whole 256 KiB of board output. The stack
// is reserved address space; pages are only touched as a search needs them.
constexpr PCRE2_SIZE jit_stack_start = 32 * 1024;
constexpr PCRE2_SIZE jit_stack_max = 16 * 1024 * 1024;

// The limits and the JIT stack of one thread. A JIT stack must not be used by two searches
// at once, so each thread has its own.
class MatchEnvironment {
public:
    MatchEnvironment()
        : context_(pcre2_match_context_create(nullptr)),
          jit_stack_(pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr))
    {
        if (context_ == nullptr)
            return;
        pcre2_set_match_limit(context_, match_limit);
        pcre2_set_depth_limit(context_, depth_limit);
        pcre2_set_heap_limit(context_, heap_limit_kib);
        if (jit_stack_ != nullptr)
            pcre2_jit_stack_assign(context_, nullptr, jit_stack_);
    }
    MatchEnvironment(const MatchEnvironment&) = delete;
    MatchEnvironment& operator=(const MatchEnvironment&) = delete;
    ~MatchEnvironment()
    {
        pcre2_match_context_free(context_);
        pcre2_jit_stack_free(jit_stack_);
    }

    pcre2_match_context* context() const { return context_; }

private:
    pcre2_match_context* context_;
    pcre2_jit_stack* jit_stack_;
};

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

std::string error_text(int code)
{
    std::array<PCRE2_UCHAR, 256> buffer{};
    const int length = pcre2_get_error_message(code, buffer.data(), buffer.size());
    if (length < 0)
        return "unknown error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length));
}

} // namespace

Pattern::Pattern(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}

OrFailure<Pattern> Pattern::compile(std::string_view source)
{
    auto compiled = std::make_shared<Compiled>();
    compiled->source = std::string(source);
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(compiled->source.data()), compiled->source.size(),
                                   compile_options, &error_code, &error_offset, nullptr);
    if (compiled->code == nullptr)
        return Failure{error_text(error_code)};
    return Pattern(std::move(compiled));
}

bool Pattern::find(std::string_view text, std::size_t start) const
{
    if (compiled_ == nullptr || start > text.size())
        return false;
    thread_local const MatchEnvironment environment;
    if (environment.context() == nullptr)
        return false; // without the limits a search could run away
    // Without a JIT (unsupported machine, no executable memory) the interpreter does the
    // same job more slowly, so a failure here is not worth reporting.
    std::call_once(compiled_->jit_once, [this] { (void)pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE); });
    // One pair is enough: only whether there is a match matters, and the engine reports a
    // match even when the pattern has more groups than the vector holds.
    const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create(1, nullptr));
    if (data == nullptr)
        return false;
    // An empty view may carry a null pointer, which the engine refuses.
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
    return pcre2_match(compiled_->code, subject, text.size(), start, 0, data.get(), environment.context()) >= 0;
}

const std::string& Pattern::source() const
{
    static const std::string none;
    return compiled_ != nullptr ? compiled_->source : none;
}

} // namespace kelvo
