#include "core/scope/pattern_set.hpp"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvo {
namespace {

// Whether `pattern` occurs at `at`; the first byte is known to match. A plain loop: the
// patterns are short, and a library call per candidate cost more than the search.
bool matches_at(std::string_view text, std::size_t at, const std::string& pattern)
{
    if (pattern.size() > text.size() - at)
        return false;
    const char* t = text.data() + at;
    for (std::size_t i = 1; i < pattern.size(); ++i)
        if (t[i] != pattern[i])
            return false;
    return true;
}

} // namespace

PatternSet::PatternSet(const std::vector<std::string>& patterns)
{
    for (std::size_t i = 0; i < patterns.size() && i < max_patterns; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        patterns_.push_back(patterns[i]);
        all_ |= bit;
        if (patterns[i].empty())
            empty_ |= bit;
        else
            by_first_[static_cast<unsigned char>(patterns[i][0])] |= bit;
        if (patterns[i].size() == 1)
            one_byte_ |= bit;
    }
    if (patterns_.size() <= 16) {
        for (const std::string& pattern : patterns_) {
            Splat splat{};
            if (!pattern.empty()) {
                splat.first.fill(static_cast<std::uint8_t>(pattern[0]));
                splat.second.fill(static_cast<std::uint8_t>(pattern[pattern.size() > 1 ? 1 : 0]));
            }
            splats_.push_back(splat);
        }
    }
}

std::optional<PatternSet::Found> PatternSet::first_of(std::string_view text) const
{
    std::uint64_t found = 0;
    // Read only where `found` has the pattern's bit, so left unset: clearing 64 places
    // per line cost a fifth of the search.
    std::array<std::size_t, max_patterns> at;
    // An empty pattern is found at 0; only patterns listed before it can beat it.
    if (const std::uint64_t lowest_empty = empty_ & (~empty_ + 1); lowest_empty != 0) {
        found |= lowest_empty;
        at[static_cast<std::size_t>(std::countr_zero(lowest_empty))] = 0;
    }
    // The search is over once no pattern listed before the best found so far is still
    // being looked for.
    auto settled = [&] {
        const std::uint64_t best = found & (~found + 1);
        return best != 0 && ((best - 1) & all_ & ~found) == 0;
    };
    auto take = [&](std::size_t i, std::size_t p) {
        found |= std::uint64_t{1} << i;
        at[i] = p;
    };

    std::size_t p = 0;
#if defined(__SSE2__)
    // Sixteen places at a time, each pattern's first two bytes compared at once: only
    // places where both match are checked further. The second load reads one byte ahead,
    // so the last block ends a byte before the text does.
    if (!splats_.empty()) {
        for (; !settled() && p + 17 <= text.size(); p += 16) {
            const auto* at_p = reinterpret_cast<const __m128i*>(text.data() + p);
            const __m128i first = _mm_loadu_si128(at_p);
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + p + 1));
            std::uint64_t looking = all_ & ~found & ~empty_;
            while (looking != 0) {
                const auto i = static_cast<std::size_t>(std::countr_zero(looking));
                looking &= looking - 1;
                const Splat& splat = splats_[i];
                __m128i hit =
                    _mm_cmpeq_epi8(first, _mm_load_si128(reinterpret_cast<const __m128i*>(splat.first.data())));
                if ((one_byte_ >> i & 1) == 0)
                    hit = _mm_and_si128(
                        hit,
                        _mm_cmpeq_epi8(second, _mm_load_si128(reinterpret_cast<const __m128i*>(splat.second.data()))));
                const std::string& pattern = patterns_[i];
                for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1) {
                    const std::size_t q = p + static_cast<std::size_t>(std::countr_zero(mask));
                    if (matches_at(text, q, pattern)) {
                        take(i, q);
                        break;
                    }
                }
            }
        }
    }
#endif
    for (; p < text.size() && !settled(); ++p) {
        std::uint64_t candidates = by_first_[static_cast<unsigned char>(text[p])] & ~found;
        while (candidates != 0) {
            const auto i = static_cast<std::size_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (matches_at(text, p, patterns_[i]))
                take(i, p);
        }
    }
    if (found == 0)
        return std::nullopt;
    const auto best = static_cast<std::size_t>(std::countr_zero(found));
    return Found{best, at[best]};
}

} // namespace kelvo
