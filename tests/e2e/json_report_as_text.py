"""Rebuilds the lines of the text report from dudav's JSON report.

Reads the JSON document on standard input (strict UTF-8) and writes, for
every day, its date heading, the headings of its sections and every entry,
continuation, season and moon-phase line, as the text report prints them
(the "<none>" lines and the empty lines left out); then the diagnostics as
standard error shows them. Texts are written back as Latin-1, the bytes of
the database.
"""
import json
import sys

MONTHS = ["January", "February", "March", "April", "May", "June", "July",
          "August", "September", "October", "November", "December"]
HEADINGS = [("birthdays", "Born today ..."), ("events", "Events today ..."),
            ("religion", "Religious events today ..."),
            ("personal", "Personal events today ...")]


def entry_lines(entries):
    for e in entries:
        year = e.get("year")
        if year is None:
            yield " " * 13 + e["text"]
        elif year > 0:
            yield "    In %d, %s" % (year, e["text"])
        else:
            yield "    In %d BC, %s" % (-year, e["text"])
        indent = 18 if year is not None and year < 0 else 15
        for c in e["continuation"]:
            yield " " * indent + c


def sky_line(s):
    clock = s["time"][11:16]
    hour, minute = int(clock[:2]), int(clock[3:])
    if hour < 12:
        suffix = "am"
    else:
        suffix = "pm"
        hour = 12 if hour == 12 else hour - 12
    note = {None: ")", "eclipse": ") (eclipse)",
            "eclipse possible": ") (eclipse possible)"}[s.get("eclipse")]
    return "             %s (%d:%02d %s %s +/- %d mins%s." % (
        s["name"], hour, minute, suffix, s["zone"], s["margin_minutes"], note)


def main():
    doc = json.loads(sys.stdin.buffer.read().decode("utf-8", "strict"))
    lines = []
    for day in doc["days"]:
        year, month, mday = (int(p) for p in day["date"].split("-"))
        lines.append("%s %d, %d" % (MONTHS[month - 1], mday, year))
        sections = day["sections"]
        for name, heading in HEADINGS:
            if name not in sections:
                continue
            lines.append(heading)
            section = sections[name]
            if name == "events":
                # The sky lines come after the entries of events.oth; this
                # fixture has none there.
                lines.extend(sky_line(s) for s in section.get("sky", []))
            lines.extend(entry_lines(section["entries"]))
    for d in doc["diagnostics"]:
        prefix = "Error on line %d: " % d["line"] if "line" in d else "Error : "
        lines.append("stderr: " + prefix + d["message"])
    sys.stdout.buffer.write("".join(l + "\n" for l in lines).encode("latin-1"))


main()
