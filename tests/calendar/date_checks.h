#pragma once
// Shared checks of the calendar tests: dates compared field by field, with
// a readable message when they differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "calendar/date.h"

namespace dudav {

inline constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

inline bool same(date a, date b) {
    return a.month == b.month && a.day == b.day && a.year == b.year;
}

inline ::testing::AssertionResult is_date(date got, date want) {
    if (same(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << got.month << "/" << got.day << "/" << got.year << ", want " << want.month
           << "/" << want.day << "/" << want.year;
}

}  // namespace dudav
