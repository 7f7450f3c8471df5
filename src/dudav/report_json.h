#pragma once
// The report as one JSON document, for other programs. The schema is
// described in the manual page (section JSON REPORT).
#include <cstdint>
#include <string>
#include <vector>

#include "dudav/days.h"

namespace dudav {

// A diagnostic as the document lists it; file empty and line 0 for those
// about the command line.
struct diagnostic_record {
    std::string file;
    std::int32_t line = 0;
    std::string message;
};

// The object of one day: its date and its sections. Built here only.
std::string day_json(const day_report& r);

// The document of a report: the day objects in order and the diagnostics.
// aborted: the run stopped at the tenth diagnostic after these days.
std::string report_document(const std::vector<std::string>& days,
                            const std::vector<diagnostic_record>& diagnostics, bool aborted);

// One database file counted in statistics mode.
struct statistics_row {
    std::string file;
    std::int32_t entries = 0;
    bool birthdays = false;  // a birthday file; else it counts as events
};

std::string statistics_document(const std::vector<statistics_row>& rows,
                                const std::vector<diagnostic_record>& diagnostics);

}  // namespace dudav
