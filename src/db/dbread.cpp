// Reads one database file and prints the entries that fall on the reported
// day, or, in statistics mode, counts its dated lines.
#include "db/dbread.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "db/parser.h"
#include "db/zozodud.h"
#include "runstate/error.h"
#include "runstate/runstate.h"

namespace dudav {

namespace {

// The date part and the text part of a line hold at most 80 characters
// each. Lines that break these limits are reported one by one rather than
// truncated silently: a cut text would lose its line end and run into the
// next line of the report.
constexpr std::size_t part_max = 80;

struct reader_state {
    bool printed_anything = false;
    bool printed_last_line = false;
    std::int16_t last_year = 0;
    std::int32_t nlines = 0;
    // The piece before was part of a comment and did not end its line.
    bool in_comment = false;
};

// A comment's first character that is not a blank is "#", as the evaluator
// sees it; only the space is a blank.
bool starts_comment(const char* line, std::size_t len) {
    std::size_t i = 0;
    while (i < len && line[i] == ' ') ++i;
    return i < len && line[i] == '#';
}

void print_entry(std::int16_t yr, const char* info) {
    if (yr == 0)
        std::printf("             %s", info);
    else if (yr > 0)
        std::printf("    In %d, %s", yr, info);
    else
        std::printf("    In %d BC, %s", -yr, info);
}

void print_continuation(std::int16_t last_year, const char* info) {
    if (last_year < 0)
        std::printf("                  %s", info);
    else
        std::printf("               %s", info);
}

// What a line's result means for the report: an entry of the day, a
// continuation of one, or the end of a run of printed lines.
void take_result(std::int16_t type, std::int32_t when, std::int16_t yr, const char* text,
                 std::size_t text_len, reader_state& st) {
    if (testing && type != 0 && type != 2) ++st.nlines;
    const bool entry = type == 1 && when == today && today != 0;
    const bool continuation = !entry && type == 0 && st.printed_last_line;
    if (entry || continuation) {
        char info[part_max + 1];
        std::memcpy(info, text, text_len);
        info[text_len] = '\0';
        if (entry) {
            print_entry(yr, info);
            st.last_year = yr;
            st.printed_last_line = true;
            st.printed_anything = true;
        } else {
            print_continuation(st.last_year, info);
        }
    } else if (type != 2) {
        st.printed_last_line = false;
    }
}

// Hands one line (len characters, no zero byte among them, the line end
// included when it has one) to the evaluator and prints what the reported
// day asks for. The colon is overwritten: it ends the date part where it lies.
void handle_line(char* line, std::size_t len, reader_state& st) {
    // Comments are known before any length is checked: a hand-written note
    // may run past the limits of a date or a text part, and past the line
    // length too, whose further pieces then belong to the comment as well.
    // A comment says nothing to the report and never ends a run of lines.
    // Only a full piece without its line end leaves the line unfinished (a
    // zero byte may cut a line short, and the cut hides its end).
    const bool comment = st.in_comment || starts_comment(line, len);
    st.in_comment = comment && len == line_size - 1 && line[len - 1] != '\n';
    if (comment) return;

    char* colon = static_cast<char*>(std::memchr(line, ':', len));
    const std::size_t date_len = colon != nullptr ? static_cast<std::size_t>(colon - line) : len;
    const char* text = colon != nullptr ? colon + 1 : "";
    const std::size_t text_len = colon != nullptr ? len - date_len - 1 : 0;
    if (date_len > part_max || text_len > part_max) {
        error(date_len > part_max ? "Date part longer than %d characters"
                                  : "Text part longer than %d characters",
              static_cast<int>(part_max));
        // Counted and handled like any other bad line.
        if (testing) ++st.nlines;
        st.printed_last_line = false;
        return;
    }
    // Without a colon the whole line is the date part, and what follows it
    // in the line source's buffer is no part of it.
    char whole_line[part_max + 1];
    const char* date = line;
    if (colon != nullptr) {
        *colon = '\0';
    } else {
        std::memcpy(whole_line, line, date_len);
        whole_line[date_len] = '\0';
        date = whole_line;
    }

    std::int32_t when = 0;
    std::int16_t yr = 0;
    const std::int16_t type = parse_date(date, &when, &yr);
    take_result(type, when, yr, text, text_len, st);
}

}  // namespace

std::int32_t db_read(const char* fname) {
    line_no = 0;
    reader_state st;
    const auto result = [&] {
        if (testing) return st.nlines;
        return st.printed_anything ? std::int32_t{0} : std::int32_t{1};
    };

    // The tenth diagnostic may leave this function by an exception (when the
    // handler is replaced, as tests and embedders do): the file must be
    // closed on that path too.
    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    using file_ptr = std::unique_ptr<std::FILE, closer>;

    // The driver found the file readable a moment ago, but it may have gone
    // since: that is the user's world changing, not a fault of the program.
    file_ptr infile(open_line_source(fname));
    if (infile == nullptr) {
        error("Cannot open database file %s: %s", fname, std::strerror(errno));
        return result();
    }
    for (line_view line; next_line(infile.get(), line);) {
        ++line_no;
        handle_line(line.text, line.len, st);
    }
    if (zozodud_damage != nullptr)
        error("Damaged compressed file %s: %s", fname, zozodud_damage);
    else if (std::ferror(infile.get()))
        error("Cannot read database file %s: %s", fname, std::strerror(errno));
    return result();
}

}  // namespace dudav
