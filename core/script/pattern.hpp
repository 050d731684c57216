#pragma once
// A compiled regular expression for the pass and fail checks of auto scripts: Perl syntax
// with look-around and back-references, on UTF-8 text, case-sensitive, not multi-line.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/failure.hpp"

namespace kelvo {

class Pattern {
public:
    // The compiled pattern, or the engine's description of why the source does not compile.
    [[nodiscard]] static OrFailure<Pattern> compile(std::string_view source);

    // Whether the pattern occurs in text at or after byte offset start. The whole text is the
    // subject, so look-behind sees the bytes before start. Bytes that are not valid UTF-8
    // never match anything and never make the search fail. A search the engine gives up on
    // (its match or memory limit, an offset past the end) counts as no match.
    bool find(std::string_view text, std::size_t start = 0) const;

    const std::string& source() const;

private:
    struct Compiled;
    explicit Pattern(std::shared_ptr<const Compiled> compiled);

    // Immutable once built but for its machine code, made once at the first search (null
    // only in a moved-from pattern, which finds nothing), so copies share it and each copy
    // can be searched from its own thread; the per-search state lives in find().
    std::shared_ptr<const Compiled> compiled_;
};

} // namespace kelvo
