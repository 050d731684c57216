#pragma once
// The running statistics of one scope series: smallest and largest value since the start,
// and the sum and count behind the average, which RESET AVG clears on its own.

#include <cstdint>
#include <string>

namespace kelvo {

class SeriesStats {
public:
    void add(std::int64_t value);
    // Clears sum and count; the smallest and largest value stay.
    void reset_average();

    // Sum / count, truncated toward zero; none while count is 0.
    bool average(std::int64_t& out) const;

    // Decimal texts as the scope panel shows them: "-" where there is nothing yet.
    std::string min_text() const;
    std::string max_text() const;
    std::string avg_text() const;
    // The count for the window record, held at the largest 32-bit value rather than wrapping
    // into a negative count on a very long run.
    std::int32_t count_i32() const;

private:
    // 64-bit values times a 64-bit count fit in 128 bits, so the sum never overflows.
    __extension__ using Sum = __int128;

    Sum sum_ = 0;
    std::uint64_t count_ = 0;
    std::int64_t min_ = 0;
    std::int64_t max_ = 0;
    bool has_min_max_ = false;
};

} // namespace kelvo
