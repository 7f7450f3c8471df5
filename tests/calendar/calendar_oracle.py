#!/usr/bin/python3
"""Tables of calendar facts from converters independent of DUDAV, for its
tests to compare against: python3-dateutil (Orthodox Easter),
python3-convertdate (Julian, Hebrew and Islamic dates) and hebcal (Hebrew
dates and month names). Run with Debian's own Python, which has them.

    calendar_oracle.py easter FIRST LAST
        "YEAR MONTH DAY" of Orthodox Easter (Gregorian) for each year.
    calendar_oracle.py days FIRST_YEAR LAST_YEAR
        one line for every day of the Gregorian years:
        "Y M D  JM JD JY  HM HD HY  CM CD CY  IM ID IY  NAME" with the
        Julian date (convertdate), the Hebrew date of hebcal, the Hebrew date
        of convertdate, the Islamic date (convertdate, arithmetic) and
        hebcal's name of the Hebrew month. Hebrew months count from Nisan = 1;
        Adar (Adar I in a leap year) is 12, Adar II 13.
    calendar_oracle.py hebrew-months FIRST LAST
        "HY M D  Y M D" for the 1st, 15th and 29th of months 13 and 14 of
        each Hebrew year: Adar II and Nisan in a leap year; in a common year
        month 13 is the 29-day month of the month table that starts on
        1 Nisan, so month 14 starts 29 days after 1 Nisan.

Exits with status 77 and a reason on stderr when a converter is missing.
"""
import datetime
import shutil
import subprocess
import sys

SKIP = 77


def need(what):
    sys.stderr.write("calendar oracle unavailable: %s\n" % what)
    sys.exit(SKIP)


def easter_table(first, last):
    try:
        from dateutil.easter import EASTER_ORTHODOX, easter
    except ImportError:
        need("python3-dateutil is not installed")
    for y in range(first, last + 1):
        d = easter(y, EASTER_ORTHODOX)
        print(y, d.month, d.day)


HEBCAL_MONTHS = {
    "Nisan": 1, "Iyyar": 2, "Sivan": 3, "Tamuz": 4, "Av": 5, "Elul": 6,
    "Tishrei": 7, "Cheshvan": 8, "Kislev": 9, "Tevet": 10, "Sh'vat": 11,
    "Adar": 12, "Adar I": 12, "Adar II": 13,
}


def hebcal_days(first, last):
    """(y, m, d) -> (month, day, year, name) from hebcal, year by year."""
    if shutil.which("hebcal") is None:
        need("hebcal is not installed")
    days = {}
    for y in range(first, last + 1):
        out = subprocess.run(["hebcal", "-d", "-h", "-x", "-g", str(y)],
                             check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            # 2026-12-20 10th of Tevet, 5787
            iso, _, rest = line.partition(" ")
            if " of " not in rest:
                continue
            day_part, _, month_year = rest.partition(" of ")
            name, _, year = month_year.rpartition(", ")
            g = tuple(int(x) for x in iso.split("-"))
            days[g] = (HEBCAL_MONTHS[name], int(day_part.rstrip("stndrh")), int(year), name)
    return days


def day_table(first, last):
    try:
        from convertdate import hebrew, islamic, julian
    except ImportError:
        need("python3-convertdate is not installed")
    hc = hebcal_days(first, last)
    day = datetime.date(first, 1, 1)
    end = datetime.date(last, 12, 31)
    one = datetime.timedelta(days=1)
    while day <= end:
        g = (day.year, day.month, day.day)
        jy, jm, jd = julian.from_gregorian(*g)
        cy, cm, cd = hebrew.from_gregorian(*g)
        iy, im, i_d = islamic.from_gregorian(*g)
        hm, hd, hy, name = hc[g]
        print(day.year, day.month, day.day, jm, jd, jy, hm, hd, hy, cm, cd, cy,
              im, i_d, iy, name)
        day += one


def hebrew_month_table(first, last):
    try:
        from convertdate import hebrew
    except ImportError:
        need("python3-convertdate is not installed")
    for hy in range(first, last + 1):
        nisan1 = datetime.date(*hebrew.to_gregorian(hy, 1, 1))
        for d in (1, 15, 29):
            if hebrew.leap(hy):
                m13 = datetime.date(*hebrew.to_gregorian(hy, 13, d))
                m14 = datetime.date(*hebrew.to_gregorian(hy, 1, d))
            else:
                m13 = nisan1 + datetime.timedelta(days=d - 1)
                m14 = nisan1 + datetime.timedelta(days=29 + d - 1)
            for m, g in ((13, m13), (14, m14)):
                print(hy, m, d, g.year, g.month, g.day)


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    kind, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    tables = {"easter": easter_table, "days": day_table, "hebrew-months": hebrew_month_table}
    if kind not in tables:
        sys.stderr.write(__doc__)
        return 2
    tables[kind](first, last)
    return 0


if __name__ == "__main__":
    sys.exit(main())
