#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dudav {

// Normal mode: 0 when an entry was printed, 1 when none was.
// Statistics mode: the number of dated and bad lines.
std::int32_t db_read(const char* fname);

// An entry line as the report prints it: the text (its line end included)
// after the prefix its year asks for. Continuation lines are indented by the
// year of the entry they continue.
void print_entry(std::int16_t yr, const char* info);
void print_continuation(std::int16_t last_year, const char* info);

// ------------------------------------------------ several days in one reading

// One entry of a day: the year written in its date (0 when none, negative
// before the common era), its text and its continuation lines, each as the
// file holds it, line end included.
struct collected_entry {
    std::int16_t year = 0;
    std::string text;
    std::vector<std::string> continuation;
};

// The consecutive days of one report, with what a line's evaluation depends
// on for each of them. The evaluator computes in the year of the reported
// day, so most lines name the same day for every day of one year: a
// Gregorian date or an Easter offset depends on the Gregorian year alone; a
// Hebrew, Islamic or Julian date on the year of its calendar that holds the
// reported day and, with an offset, on the years that hold the same day a
// year before and after, where the evaluator tries again. Days that agree in
// all of that form one class, and a line is evaluated once per class. The
// reported day itself ("*"), and a month alone under "-m all", depend on the
// very day: such lines are evaluated once per day.
class day_window {
public:
    // first_day: the first reported day (absolute); mo_day_of_reported_day:
    // whether a month alone stands for the reported day of the month.
    day_window(std::int32_t first_day, int n_days, bool mo_day_of_reported_day);

    std::int32_t first_day() const { return first_day_; }
    int size() const { return n_days_; }
    bool mo_day_of_reported_day() const { return mo_day_all_; }

    enum kind : int {
        gregorian,
        hebrew,
        hebrew_offset,
        islamic,
        islamic_offset,
        julian,
        julian_offset,
        n_kinds
    };
    // The class of day index i for lines of kind k; equal classes evaluate alike.
    int class_of(kind k, int i) const { return classes_[k][static_cast<std::size_t>(i)]; }

private:
    std::int32_t first_day_;
    int n_days_;
    bool mo_day_all_;
    std::vector<int> classes_[n_kinds];
};

// Reads a database file once and appends to entries[i] (one list per day of
// the window) the entries that fall on day i, in file order, for every day i
// that wanted marks. Each line's diagnostics are given once, with its line
// number, however many days are collected. The reported day, local and
// mo_day are set for each evaluation and are as before when it returns.
void db_collect(const char* fname, const day_window& window, const std::vector<bool>& wanted,
                std::vector<std::vector<collected_entry>>& entries);

}  // namespace dudav
