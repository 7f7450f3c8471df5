/*
 * Writes calendar database lines from fixed word tables and one seeded generator. append_lines
 * drives it: for each line it draws a kind, has append_date write the part before the colon, then
 * adds the colon and a text from append_text; a comment line gets its text inside append_date. The
 * generator goes by reference through all these helpers, so the order and number of draws shape
 * the result: one draw more, or a word moved in a table, changes later output for the same seed.
 * date_part and text_part give out the two halves singly through the same helpers.
 */
#include "synth.h"

#include <array>
#include <cstring>
#include <string_view>

namespace synth {

namespace {

// N comes from the table itself and must be above zero; the index drawn is 0 to N-1, so it stays
// inside the table. It costs exactly one draw.
template <std::size_t N>
std::string_view pick(prng& r, const std::array<std::string_view, N>& words) {
    return words[r.below(static_cast<std::uint32_t>(N))];
}

constexpr std::array<std::string_view, 40> first_names = {
    "Anna",  "Johann", "Marie",  "Ludwig", "Clara",   "Pierre",  "Ada",   "Nikola",
    "Rosa",  "Isaac",  "Emily",  "Henrik", "Frida",   "Antonio", "Grace", "Leo",
    "Sofia", "Carl",   "Maya",   "Jean",   "Hannah",  "Pablo",   "Olga",  "Samuel",
    "Lucia", "Viktor", "Ingrid", "Amadeo", "Harriet", "Kenji",   "Zora",  "Felix",
    "Agnes", "Dmitri", "Helena", "Oscar",  "Beatriz", "Thomas",  "Yuki",  "Walter"};
constexpr std::array<std::string_view, 40> last_names = {
    "Keller",   "Novak",   "Moreau",   "Lindqvist", "Okafor",   "Brandt",   "Rossi",    "Hartmann",
    "Sorensen", "Duarte",  "Petrova",  "Lambert",   "Ferreira", "Kowalski", "Nakamura", "Whitfield",
    "Castell",  "Horvath", "Andersen", "Baptiste",  "Ivanova",  "Mercer",   "Quintero", "Szabo",
    "Valdez",   "Winter",  "Almeida",  "Bergman",   "Costa",    "Dubois",   "Eriksen",  "Fontaine",
    "Garnier",  "Holm",    "Jansen",   "Lorenz",    "Marsh",    "Ortega",   "Price",    "Reyes"};
constexpr std::array<std::string_view, 20> nationalities = {
    "American", "British", "French",    "German",    "Italian",  "Spanish", "Russian",
    "Polish",   "Swedish", "Norwegian", "Brazilian", "Japanese", "Chinese", "Indian",
    "Mexican",  "Dutch",   "Hungarian", "Irish",     "Greek",    "Canadian"};
constexpr std::array<std::string_view, 30> professions = {
    "composer",   "novelist",  "painter",      "physicist",     "chemist",      "poet",
    "film actor", "architect", "astronomer",   "mathematician", "inventor",     "playwright",
    "conductor",  "sculptor",  "philosopher",  "explorer",      "statesman",    "engineer",
    "singer",     "pianist",   "biologist",    "economist",     "journalist",   "aviator",
    "historian",  "surgeon",   "photographer", "dancer",        "chess player", "film director"};
constexpr std::array<std::string_view, 16> works = {
    "The Silent Harbour", "Winter Songs",    "On Light",         "The Glass Garden",
    "Seven Bridges",      "A Northern Year", "The Long Voyage",  "Symphony No. 3",
    "Tales of the River", "The Clockmaker",  "Field Notes",      "The Open Door",
    "Letters Home",       "Stone and Salt",  "The Quiet Valley", "Elements"};
constexpr std::array<std::string_view, 16> institutions = {
    "The city council",        "Parliament",           "The first railway",
    "The new bridge",          "The university",       "The opera house",
    "The first radio station", "The national library", "The observatory",
    "The central bank",        "The telegraph line",   "The cathedral",
    "The first airline",       "The royal academy",    "The harbour",
    "The botanical garden"};
constexpr std::array<std::string_view, 12> institution_verbs = {
    "opens",       "is founded",  "is completed",   "is dedicated",
    "is restored", "is launched", "begins service", "is inaugurated",
    "closes",      "is renamed",  "moves",          "is rebuilt"};
constexpr std::array<std::string_view, 6> disasters = {
    "A great fire", "An earthquake", "A flood", "A hurricane", "A blizzard", "An epidemic"};
constexpr std::array<std::string_view, 4> disaster_verbs = {"strikes", "devastates", "ravages",
                                                            "hits"};
constexpr std::array<std::string_view, 24> places = {
    "Lisbon",       "Prague",   "Vienna",   "Boston", "Kyoto",      "Krakow",
    "Edinburgh",    "Seville",  "Montreal", "Odessa", "Valparaiso", "Bergen",
    "Marseille",    "Budapest", "Chicago",  "Naples", "Antwerp",    "Dublin",
    "Thessaloniki", "Quebec",   "Riga",     "Geneva", "Porto",      "Tallinn"};
// At most 32 entries fit here, because append_text marks the used ones as bits of one unsigned
// value.
constexpr std::array<std::string_view, 12> additions = {
    "after ten years of work", "to great public acclaim", "despite heavy rain",
    "with the king present",   "for the first time",      "in front of a large crowd",
    "after a long debate",     "by a narrow majority",    "at dawn",
    "on its second attempt",   "under a new charter",     "with foreign help"};
// "Feast of" stands here three times, which gives it 3 chances in 16 against 1 for the others.
constexpr std::array<std::string_view, 16> feasts = {
    "Feast of",      "Fast of",     "Memorial of", "Commemoration of", "Day of", "Festival of",
    "Vigil of",      "Octave of",   "Feast of",    "Solemnity of",     "Eve of", "Remembrance of",
    "Procession of", "Blessing of", "Feast of",    "Anniversary of"};
constexpr std::array<std::string_view, 16> dedications = {
    "St. Brendan",  "the Holy Cross",  "the Prophets", "St. Hilda",
    "the Harvest",  "the Lights",      "St. Anselm",   "the Martyrs",
    "St. Agatha",   "the Tabernacles", "the Waters",   "St. Vincent",
    "the Founders", "the New Year",    "St. Casimir",  "the Ascension"};

// Both limits are inclusive and count bytes, which equal characters because the word tables hold
// plain ASCII.
constexpr std::size_t min_text = 30;
constexpr std::size_t max_text = 70;

// A text under construction; long enough for any phrase added to a text
// that is still shorter than max_text.
struct text_buffer {
    // Left uninitialised: only the first size bytes mean anything. The longest phrase the tables
    // allow is 63 bytes, so a text of 69 plus "; " and a phrase needs 134. Longer table entries
    // must keep that sum within the array.
    char data[256];
    std::size_t size = 0;
    void add(std::string_view w) {
        std::memcpy(data + size, w.data(), w.size());
        size += w.size();
    }
    // The view points into this buffer and holds only while the buffer lives and is not changed,
    // so append_text copies it out before returning.
    std::string_view view() const { return {data, size}; }
};

// One phrase of a kind chosen at random: a person, an event or a feast.
void phrase(text_buffer& s, prng& r) {
    // Two of the four values lead to a person, so persons make up half of the phrases, events and
    // feasts a quarter each.
    switch (r.below(4)) {
    case 0:
    case 1:
        // One pick to a statement keeps the draws in a fixed order; as operands of a single call
        // their order would be left to the compiler.
        s.add(pick(r, first_names));
        s.add(" ");
        s.add(pick(r, last_names));
        s.add(", ");
        s.add(pick(r, nationalities));
        s.add(" ");
        s.add(pick(r, professions));
        if (r.below(3) == 0) {
            s.add(" (");
            s.add(pick(r, works));
            s.add(")");
        }
        break;
    case 2:
        // A disaster verb takes the place as its object ("A flood strikes Riga"), while an
        // institution needs "in" ("The harbour opens in Riga"); both branches end ready for the
        // place name.
        if (r.below(4) == 0) {
            s.add(pick(r, disasters));
            s.add(" ");
            s.add(pick(r, disaster_verbs));
            s.add(" ");
        } else {
            s.add(pick(r, institutions));
            s.add(" ");
            s.add(pick(r, institution_verbs));
            s.add(" in ");
        }
        s.add(pick(r, places));
        break;
    default:
        s.add(pick(r, feasts));
        s.add(" ");
        s.add(pick(r, dedications));
        break;
    }
}

// February has 29 here so that 2/29 can turn up as a date; the weekday rule in append_date takes
// that day off again.
constexpr std::array<std::int16_t, 12> month_days = {31, 29, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};

// Decimal, with a minus sign when negative.
void append_number(std::string& s, int v) {
    char digits[12];
    std::size_t n = 0;
    // The negation is done in unsigned arithmetic because the lowest int has no positive
    // counterpart; -2147483648 becomes 2147483648 without overflow.
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    // Digits come out lowest first and are then copied backwards: 350 is stored as 0, 5, 3.
    // Testing at the end of the loop lets zero still yield one digit.
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) s += '-';
    while (n > 0) s += digits[--n];
}

// The month has to be drawn first, since it sets the upper limit for the day.
void month_and_day(std::string& s, prng& r) {
    const int m = r.between(1, 12);
    const int d = r.between(1, month_days[static_cast<std::size_t>(m - 1)]);
    append_number(s, m);
    s += '/';
    append_number(s, d);
}

// Years lean to the recent past, as in any almanac; a few are BC.
int year_of_event(prng& r) {
    // Values 0 to 69 give 1800 to 2024 (70 percent), 70 to 96 give 1 to 1799 (27 percent) and 97
    // to 99 a negative year (3 percent). Year 0 is never produced.
    const std::uint32_t p = r.below(100);
    if (p < 70) return r.between(1800, 2024);
    if (p < 97) return r.between(1, 1799);
    return -r.between(1, 800);
}

}  // namespace

const char* line_kind_name(line_kind k) {
    switch (k) {
    case line_kind::gregorian_year: return "gregorian_year";
    case line_kind::gregorian: return "gregorian";
    case line_kind::julian: return "julian";
    case line_kind::hebrew: return "hebrew";
    case line_kind::hebrew_fast: return "hebrew_fast";
    case line_kind::islamic: return "islamic";
    case line_kind::weekday: return "weekday";
    case line_kind::easter: return "easter";
    case line_kind::continuation: return "continuation";
    case line_kind::comment: return "comment";
    }
    return "?";
}

namespace {
// Both the name lookup and the printed list of names walk this array, so a new kind must be
// entered here as well as in file_kind_name.
constexpr std::array<file_kind, 7> all_file_kinds = {
    file_kind::mixed,   file_kind::gregorian, file_kind::julian, file_kind::hebrew,
    file_kind::islamic, file_kind::weekday,   file_kind::easter};
}

const char* file_kind_name(file_kind k) {
    switch (k) {
    case file_kind::mixed: return "mixed";
    case file_kind::gregorian: return "gregorian";
    case file_kind::julian: return "julian";
    case file_kind::hebrew: return "hebrew";
    case file_kind::islamic: return "islamic";
    case file_kind::weekday: return "weekday";
    case file_kind::easter: return "easter";
    }
    return "?";
}

// The match is exact, including case. When no name fits, k keeps the value it had.
bool file_kind_from_name(std::string_view name, file_kind& k) {
    for (file_kind c : all_file_kinds) {
        if (name == file_kind_name(c)) {
            k = c;
            return true;
        }
    }
    return false;
}

std::string file_kind_names() {
    std::string s;
    for (file_kind c : all_file_kinds) {
        if (!s.empty()) s += ", ";
        s += file_kind_name(c);
    }
    return s;
}

namespace {

// Whole phrases and additions only, never a word cut off: a phrase is
// kept when the text still fits max_text, else dropped, and the text ends
// once it reaches its chosen length or four tries in a row do not fit.
void append_text(std::string& out, prng& r) {
    // Each round starts a new text with a new target. A text stuck below min_text after its misses
    // is dropped whole, but the draws it used stay spent.
    for (;;) {
        // The target is where growth stops, not the final length: with a target of 40, a text of
        // 35 that gains " after ten years of work" (24) ends at 59 and is kept.
        const auto target = static_cast<std::size_t>(r.between(min_text, max_text));
        text_buffer s;
        phrase(s, r);
        unsigned additions_used = 0;  // one bit per addition: none said twice
        // Misses add up over the whole attempt and are not reset by a success, which bounds the
        // loop when little room is left.
        for (int misses = 0; s.size < target && misses < 4;) {
            const std::size_t before = s.size;
            if (r.below(2) == 0) {
                const std::uint32_t a = r.below(static_cast<std::uint32_t>(additions.size()));
                if ((additions_used >> a) & 1u) {
                    ++misses;
                    continue;
                }
                // The bit is set before the length is checked, so an addition that proves too long
                // counts as used for the rest of this attempt.
                additions_used |= 1u << a;
                s.add(" ");
                s.add(additions[a]);
            } else {
                s.add("; ");
                phrase(s, r);
            }
            // The length of a phrase is known only once it is written, so the check comes
            // afterwards. Undoing is just a reset of size: 60 plus 24 makes 84, over 70, and size
            // returns to 60; the next add overwrites the leftover bytes.
            if (s.size > max_text) {
                s.size = before;
                ++misses;
            }
        }
        if (s.size >= min_text && s.size <= max_text) {
            out += s.view();
            return;
        }
    }
}

// Writes no colon; append_lines adds it, since a comment line must not have one.
void append_date(std::string& s, line_kind k, prng& r) {
    switch (k) {
    case line_kind::gregorian_year:
        month_and_day(s, r);
        s += '/';
        append_number(s, year_of_event(r));
        break;
    case line_kind::gregorian: month_and_day(s, r); break;
    case line_kind::julian:
        s += 'J';
        month_and_day(s, r);
        break;
    case line_kind::hebrew:
    case line_kind::hebrew_fast: {
        s += k == line_kind::hebrew_fast ? "HF" : "H";
        // Adar II (13) only exists in leap years, so it is rare.
        const int m = r.below(40) == 0 ? 13 : r.between(1, 12);
        append_number(s, m);
        s += '/';
        // Day 29 is the last that all Hebrew months have, so the date exists whatever the month's
        // length that year.
        append_number(s, r.between(1, 29));
        break;
    }
    case line_kind::islamic: {
        s += 'I';
        const int m = r.between(1, 12);
        append_number(s, m);
        s += '/';
        // Odd months have 30 days and even ones 29, as in the common years of the arithmetic
        // Islamic calendar; the leap day 12/30 is not generated.
        append_number(s, r.between(1, m % 2 == 1 ? 30 : 29));
        break;
    }
    case line_kind::weekday: {
        // "The n-th weekday of a month" is the weekday on or before its
        // 7n-th day; "the last" the one on or before its last day.
        static constexpr char letters[] = "UMTWRFS";
        // The array also holds the terminating null, so the bound is 7 and not its size.
        s += letters[r.below(7)];
        s += '(';
        const int m = r.between(1, 12);
        const int last = month_days[static_cast<std::size_t>(m - 1)] - (m == 2 ? 1 : 0);
        const int n = r.between(1, 5);
        append_number(s, m);
        s += '/';
        // A value of 1 to 4 gives day 7, 14, 21 or 28 and 5 gives the last day: n = 2 writes 14,
        // which selects the weekday falling on the 8th to 14th, and n = 5 in May writes 31.
        append_number(s, n == 5 ? last : 7 * n);
        s += ')';
        break;
    }
    case line_kind::easter: {
        s += 'E';
        const int off = r.between(-63, 70);
        // append_number writes only a minus sign, so the plus is added here; an offset of zero
        // leaves the bare letter. Results look like E-47, E and E+39.
        if (off > 0) s += '+';
        if (off != 0) append_number(s, off);
        break;
    }
    case line_kind::continuation:
        // Half of the continuations start straight with the colon, the rest with one to four
        // blanks before it.
        if (r.below(2) == 0) s.append(1 + r.below(4), ' ');
        break;
    case line_kind::comment:
        s += "# ";
        append_text(s, r);
        break;
    }
}

}  // namespace

std::string date_part(line_kind k, prng& r) {
    std::string s;
    append_date(s, k, r);
    return s;
}

std::string text_part(prng& r) {
    std::string s;
    append_text(s, r);
    return s;
}

namespace {

struct weight {
    line_kind kind;
    std::uint32_t percent;
};

// The realistic mix: mostly dated Gregorian lines, as in the bundled
// birthday and event files, with the rule-based and other-calendar entries
// of the religion file, comments and continued entries.
constexpr std::array<weight, 10> mixed_weights = {{
    {line_kind::gregorian_year, 50},
    {line_kind::gregorian, 8},
    {line_kind::julian, 6},
    {line_kind::hebrew, 6},
    {line_kind::hebrew_fast, 1},
    {line_kind::islamic, 6},
    {line_kind::weekday, 6},
    {line_kind::easter, 5},
    {line_kind::comment, 4},
    {line_kind::continuation, 8},
}};

constexpr std::uint32_t total_percent() {
    std::uint32_t sum = 0;
    for (const weight& w : mixed_weights) sum += w.percent;
    return sum;
}
// With a sum below 100 the highest draws would fall through to the fallback in choose; above 100
// the last kinds in the table would lose part of their share.
static_assert(total_percent() == 100, "the mix must account for every line");

// The draw is made before the switch, so choosing costs one draw for any file kind, even where a
// single line kind makes the value irrelevant.
line_kind choose(file_kind k, prng& r) {
    const std::uint32_t p = r.below(100);
    switch (k) {
    case file_kind::mixed: {
        std::uint32_t sum = 0;
        for (const weight& w : mixed_weights) {
            // The running sum turns the shares into ranges: 57 is not below 50 but is below 58, so
            // it gives gregorian; 92 is the first value to give continuation.
            sum += w.percent;
            if (p < sum) return w.kind;
        }
        return line_kind::gregorian_year;
    }
    case file_kind::gregorian: return p < 80 ? line_kind::gregorian_year : line_kind::gregorian;
    case file_kind::julian: return line_kind::julian;
    case file_kind::hebrew: return p < 90 ? line_kind::hebrew : line_kind::hebrew_fast;
    case file_kind::islamic: return line_kind::islamic;
    case file_kind::weekday: return line_kind::weekday;
    case file_kind::easter: return line_kind::easter;
    }
    return line_kind::gregorian_year;
}

}  // namespace

// Existing content of out is kept. The generator starts afresh from the seed on each call, so a
// larger count begins with the same lines as a smaller one, and a second call with the same seed
// repeats them.
void append_lines(std::string& out, file_kind k, std::uint64_t count, std::uint64_t seed) {
    prng r(seed);
    // The reservation only saves regrowth while appending; the string still grows if the lines
    // need more.
    out.reserve(out.size() + count * 80);  // lines average about 65 bytes
    for (std::uint64_t i = 0; i < count; ++i) {
        const line_kind lk = choose(k, r);
        append_date(out, lk, r);
        if (lk != line_kind::comment) {
            out += ':';
            append_text(out, r);
        }
        out += '\n';
    }
}

}  // namespace synth
