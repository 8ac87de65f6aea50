#!/usr/bin/python3
"""Independent solar-term instants from PyEphem, for the table generator.

Reads a JSON list of {"longitude": degrees, "approxMs": instant} from stdin and
writes {"library": ..., "instants": [ms, ...]} to stdout: for each request the
instant near approxMs at which the Sun's apparent geocentric ecliptic longitude
of date equals the longitude.

PyEphem gives the apparent geocentric right ascension and declination of date
(nutation and aberration applied); its own ecliptic conversion uses the mean
obliquity, which would shift longitudes by up to ~2", so the conversion here
uses the true obliquity (IAU 1980 mean obliquity plus the leading nutation terms
in obliquity, good to about 0.1").
"""
import json
import math
import sys

import ephem

MS_PER_DAY = 86400000.0
# ephem.Date counts days from 1899-12-31 12:00 UT; the Unix epoch is day 25567.5.
EPHEM_DAY_OF_EPOCH = 25567.5
ARCSEC = math.pi / (180 * 3600)


def true_obliquity(t_centuries):
    t = t_centuries
    mean = (84381.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t ** 3) * ARCSEC
    omega = math.radians(125.04452 - 1934.136261 * t)
    sun_l = math.radians(280.4665 + 36000.7698 * t)
    moon_l = math.radians(218.3165 + 481267.8813 * t)
    nutation = (9.20 * math.cos(omega) + 0.57 * math.cos(2 * sun_l)
                + 0.10 * math.cos(2 * moon_l) - 0.09 * math.cos(2 * omega)) * ARCSEC
    return mean + nutation


def apparent_longitude(ms):
    """Apparent ecliptic longitude of date of the Sun, degrees in [0, 360)."""
    date = ephem.Date(ms / MS_PER_DAY + EPHEM_DAY_OF_EPOCH)
    sun = ephem.Sun()
    sun.compute(date)
    t = (ms / MS_PER_DAY - 10957.5) / 36525.0  # centuries from J2000.0
    eps = true_obliquity(t)
    ra, dec = float(sun.g_ra), float(sun.g_dec)
    lon = math.atan2(math.sin(ra) * math.cos(eps) + math.tan(dec) * math.sin(eps), math.cos(ra))
    return math.degrees(lon) % 360.0


def offset(ms, target):
    """Signed longitude difference in degrees, in (-180, 180]."""
    d = (apparent_longitude(ms) - target) % 360.0
    return d - 360.0 if d > 180.0 else d


def solve(target, approx_ms):
    # Secant iteration; the Sun moves about 1° a day, so it converges in a few steps.
    a, b = approx_ms - 3600000.0, approx_ms + 3600000.0
    fa, fb = offset(a, target), offset(b, target)
    for _ in range(50):
        if fb == fa:
            break
        c = b - fb * (b - a) / (fb - fa)
        a, fa = b, fb
        b, fb = c, offset(c, target)
        if abs(b - a) < 1.0:
            break
    return b


def main():
    requests = json.load(sys.stdin)
    instants = [solve(r["longitude"], r["approxMs"]) for r in requests]
    json.dump({"library": "PyEphem %s (python3-ephem)" % ephem.__version__, "instants": instants},
              sys.stdout)


if __name__ == "__main__":
    main()
