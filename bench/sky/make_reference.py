#!/usr/bin/python3
"""Writes the reference instants of the sky lines: every principal phase of
the moon and every equinox and solstice from 1900 to 2100, in universal
time, to the second, from the PyEphem ephemeris (Debian: python3-ephem).

Run once; the table it writes is committed, so nothing else needs PyEphem:

    /usr/bin/python3 bench/sky/make_reference.py > bench/sky/reference.txt
"""
import sys

import ephem

FIRST_YEAR = 1900
LAST_YEAR = 2100

# The index of each kind is the one the report uses: phases 0 to 3 from new
# moon to last quarter, seasons 0 to 3 from the March equinox on.
PHASES = [ephem.next_new_moon, ephem.next_first_quarter_moon,
          ephem.next_full_moon, ephem.next_last_quarter_moon]
SEASONS = [ephem.next_vernal_equinox, ephem.next_summer_solstice,
           ephem.next_autumnal_equinox, ephem.next_winter_solstice]


def stamp(when):
    # Rounded to the nearest second: half a second added, the rest dropped.
    y, mo, d, h, mi, s = ephem.Date(float(when) + 0.5 / 86400.0).tuple()
    return "%04d-%02d-%02d %02d:%02d:%02d" % (y, mo, d, h, mi, int(s))


def instants():
    start = ephem.Date("%d/1/1" % FIRST_YEAR)
    end = ephem.Date("%d/1/1" % (LAST_YEAR + 1))
    rows = []
    for kinds, letter in ((PHASES, "P"), (SEASONS, "S")):
        for index, following in enumerate(kinds):
            when = following(start)
            while when < end:
                rows.append((float(when), "%s%d" % (letter, index)))
                # A minute on, so the same instant is not found again.
                when = following(ephem.Date(when + 1.0 / 1440.0))
    rows.sort()
    return rows


def main():
    out = sys.stdout
    out.write("# The principal phases of the moon (P0 new moon, P1 first quarter,\n"
              "# P2 full moon, P3 last quarter) and the equinoxes and solstices\n"
              "# (S0 March equinox, S1 June solstice, S2 September equinox,\n"
              "# S3 December solstice) from %d to %d, in universal time (UT1),\n"
              "# to the nearest second. From PyEphem %s; written by\n"
              "# bench/sky/make_reference.py.\n" % (FIRST_YEAR, LAST_YEAR, ephem.__version__))
    for when, kind in instants():
        out.write("%s %s\n" % (kind, stamp(when)))


if __name__ == "__main__":
    main()
