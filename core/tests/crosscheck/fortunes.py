#!/usr/bin/python3
"""Checks hoshido-cli's luck periods, fortunes, calendars and compatibility
against a second, separately written calculation.

Draws random births from 1897 to 2068 (a fixed seed, so runs repeat), a share
of them within minutes of a solar term, and for each one computes here, from
the solar-term table and the interaction rules written out afresh:

  * the luck periods, twelve annual rows and the board of
    `hoshido-cli chart --json --start-year Y`,
  * monthly and daily rows of `hoshido-cli fortune --json --from … --count …`,
  * the hundred-year rows of `hoshido-cli fortune --json --hundred` (every
    fourth birth),
  * the month calendar of `hoshido-cli calendar --json` (now and then an
    impossible month or a year outside the table, for the error texts),
  * the compatibility result of `hoshido-cli aisho --json` with a random
    partner (now and then an impossible partner date).

    core/tests/crosscheck/fortunes.py [--births N] [--seed S] [--cli PATH]

Prints a summary with the number of differences and the first few; exits 1
when any differ. Numbers that are not integers are compared to 1e-9.
"""
import argparse
import bisect
import datetime as dt
import json
import math
import os
import random
import subprocess
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
TABLE = os.path.join(ROOT, "core", "engine", "data", "solar_terms.json")

STEMS = "甲乙丙丁戊己庚辛壬癸"
BRANCHES = "子丑寅卯辰巳午未申酉戌亥"
ELEMENTS = "木火土金水"
BRANCH_ELEMENTS = "水土木木土火火土金金土水"
MAIN_STARS = [("貫索星", "石門星"), ("鳳閣星", "調舒星"), ("禄存星", "司禄星"), ("車騎星", "牽牛星"), ("龍高星", "玉堂星")]
SUB_STARS = "天貴星 天恍星 天南星 天禄星 天将星 天堂星 天胡星 天極星 天庫星 天馳星 天報星 天印星".split()
SUB_START = dict(zip(STEMS, "亥午寅酉寅酉巳子申卯"))
SCHOOL_ROUNDING = {"takao-standard": "round", "shugakuin": "ceil"}
PILLAR_NAMES = ["year", "month", "day"]
PILLAR_BRANCH_LABELS = {"year": "年支", "month": "月支", "day": "日支"}
MS_PER_DAY = 86_400_000
EPOCH_ORDINAL = dt.date(1970, 1, 1).toordinal()


def stem_element(kan):
    return ELEMENTS.index("木木火火土土金金水水"[kan])


def branch_of(glyph):
    return BRANCHES.index(glyph)


def kanshi(n):
    i = n % 60
    return {"index": i, "kan": i % 10, "shi": i % 12}


def label(k):
    return STEMS[k["kan"]] + BRANCHES[k["shi"]]


def index_of(stem, branch):
    return next(i for i in range(60) if i % 10 == stem and i % 12 == branch)


# ---- calendar arithmetic ---------------------------------------------------------------

def instant(y, m, d, hh, mm):
    """Milliseconds of a JST wall-clock time, counted through the proleptic ordinal."""
    days = dt.date(y, m, d).toordinal() - EPOCH_ORDINAL
    return days * MS_PER_DAY + (hh * 60 + mm) * 60_000 - 9 * 3_600_000


def day_pillar(y, m, d):
    # 2000-01-01 is 戊午 (54); one step per day.
    return (54 + dt.date(y, m, d).toordinal() - dt.date(2000, 1, 1).toordinal()) % 60


def year_pillar(year):
    return (year - 1984) % 60  # 1984 is 甲子


def month_pillar(year_kan, month_shi):
    first_stem = {0: 2, 1: 4, 2: 6, 3: 8, 4: 0}[year_kan % 5]  # stem of the 寅 month
    stem = (first_stem + (month_shi - 2) % 12) % 10
    return index_of(stem, month_shi)


def civil_month_branch(month):
    return month % 12


def days_in_month(y, m):
    return ((dt.date(y + (m == 12), m % 12 + 1, 1)) - dt.date(y, m, 1)).days


class Terms:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        points = []
        for record in data["years"]:
            for e in record["setsuiri"]:
                at = dt.datetime.fromisoformat(e["at"])
                ms = int(at.timestamp()) * 1000
                points.append((ms, e["monthShi"], e["sekki"], record["year"]))
        points.sort()
        self.points = points
        self.times = [p[0] for p in points]
        self.risshun = [p for p in points if p[2] == "立春"]
        self.risshun_times = [p[0] for p in self.risshun]


# ---- chart basics (the parts the fortunes read) ------------------------------------------

class ChartError(Exception):
    pass


def chart(terms, birth, school):
    y, m, d = birth["date"]
    if not 1 <= m <= 12:
        raise ChartError("月は1〜12で入力してください")
    if not 1 <= d <= days_in_month(y, m):
        raise ChartError("%d年%d月は%d日までです" % (y, m, days_in_month(y, m)))
    hh, mm = birth["time"] if birth["time"] else (12, 0)
    t = instant(y, m, d, hh, mm)
    g = bisect.bisect_right(terms.times, t) - 1
    if g < 0 or t >= terms.times[-1] + 35 * MS_PER_DAY:
        raise ChartError("暦データの範囲外です: %d-%d-%d" % (y, m, d))
    r = bisect.bisect_right(terms.risshun_times, t) - 1
    if r < 0:
        raise ChartError("暦データの範囲外です（立春データなし）: %d年" % y)
    setsunen = terms.risshun[r][3]
    year = year_pillar(setsunen)
    month = month_pillar(year % 10, terms.points[g][1])
    day = day_pillar(y, m, d)
    void_first = (10 - 2 * (day // 10)) % 12
    return {
        "birth": birth, "school": school, "instant": t, "setsunen": setsunen,
        "pillars": {"year": kanshi(year), "month": kanshi(month), "day": kanshi(day)},
        "void": {void_first, (void_first + 1) % 12},
    }


def main_star(day_kan, kan):
    relation = (stem_element(kan) - stem_element(day_kan)) % 5
    return MAIN_STARS[relation][0 if (day_kan % 2) == (kan % 2) else 1]


def sub_star(day_kan, shi):
    start = branch_of(SUB_START[STEMS[day_kan]])
    step = (shi - start) if day_kan % 2 == 0 else (start - shi)
    return SUB_STARS[step % 12]


# ---- interaction rules ------------------------------------------------------------------

def pairs(text):
    out = set()
    for p in text.split():
        out.add(frozenset((branch_of(p[0]), branch_of(p[1]))))
    return out


SHIGOU = pairs("子丑 寅亥 卯戌 辰酉 巳申 午未")
TAICHU = pairs("子午 丑未 寅申 卯酉 辰戌 巳亥")
KEI = pairs("子卯 寅巳 巳申 申寅 丑戌 戌未 未丑 辰辰 午午 酉酉 亥亥")
GAI = pairs("子未 丑午 寅巳 卯辰 申亥 酉戌")
HA = pairs("子酉 丑辰 寅亥 卯午 巳申 未戌")
SANGOU = [("申子辰の水局", "申子辰"), ("寅午戌の火局", "寅午戌"), ("巳酉丑の金局", "巳酉丑"), ("亥卯未の木局", "亥卯未")]
HOUSANNI = [("寅卯辰の東方", "寅卯辰"), ("巳午未の南方", "巳午未"), ("申酉戌の西方", "申酉戌"), ("亥子丑の北方", "亥子丑")]


def has(table, a, b):
    return frozenset((a, b)) in table


def half_group(a, b):
    if a == b:
        return None
    for name, glyphs in SANGOU:
        first, centre, last = (branch_of(c) for c in glyphs)
        if (a == centre and b in (first, last)) or (b == centre and a in (first, last)):
            return name
    return None


def stems_clash(a, b):
    return (stem_element(b) - stem_element(a)) % 5 in (2, 3)


def pair_rules(a, b):
    out = []
    same_stem = a["kan"] == b["kan"]
    opposite = has(TAICHU, a["shi"], b["shi"])
    if a["index"] == b["index"]:
        out.append(("律音", None))
    if same_stem and opposite:
        out.append(("納音", None))
    if abs(a["kan"] - b["kan"]) == 5:
        out.append(("干合", None))
    if has(SHIGOU, a["shi"], b["shi"]):
        out.append(("支合", None))
    group = half_group(a["shi"], b["shi"])
    if group:
        out.append(("大半会" if same_stem else "半会", group))
    if opposite:
        if stems_clash(a["kan"], b["kan"]):
            out.append(("天剋地冲", None))
        elif not same_stem:
            out.append(("対冲", None))
    for name, table in (("刑", KEI), ("害", GAI), ("破", HA)):
        if has(table, a["shi"], b["shi"]):
            out.append((name, None))
    return out


def record(kind, detail, pillars):
    r = {"kind": kind}
    if detail:
        r["detail"] = detail
    r["pillars"] = ["guest"] + pillars
    return r


def guest_interactions(pillars, guest):
    out = []
    for p, q in (("year", "month"), ("month", "day"), ("year", "day")):
        branches = {guest["shi"], pillars[p]["shi"], pillars[q]["shi"]}
        if len(branches) != 3:
            continue
        for kind, groups in (("三合会局", SANGOU), ("方三位", HOUSANNI)):
            for name, glyphs in groups:
                if branches == {branch_of(c) for c in glyphs}:
                    out.append(record(kind, name, [p, q]))
    for p in PILLAR_NAMES:
        for kind, detail in pair_rules(guest, pillars[p]):
            out.append(record(kind, detail, [p]))
    return out


def branch_matches(a, b):
    out = []
    if half_group(a["shi"], b["shi"]):
        out.append(("gohou", "大半会" if a["kan"] == b["kan"] else "半会"))
    if has(SHIGOU, a["shi"], b["shi"]):
        out.append(("gohou", "支合"))
    if has(TAICHU, a["shi"], b["shi"]):
        out.append(("sanpou", "天剋地冲" if stems_clash(a["kan"], b["kan"]) else "対冲"))
    for name, table in (("刑", KEI), ("害", GAI), ("破", HA)):
        if has(table, a["shi"], b["shi"]):
            out.append(("sanpou", name))
    return out


# ---- fortunes ---------------------------------------------------------------------------

def row(c, index, at=None, start_age=None):
    k = kanshi(index)
    day_kan = c["pillars"]["day"]["kan"]
    r = {"kanshi": k}
    if at is not None:
        r["at"] = at
    if start_age is not None:
        r["startAge"] = start_age
    r["shusei"] = main_star(day_kan, k["kan"])
    r["jusei"] = sub_star(day_kan, k["shi"])
    r["isohou"] = guest_interactions(c["pillars"], k)
    r["isTenchusatsu"] = k["shi"] in c["void"]
    return r


def luck_periods(terms, c):
    p = c["pillars"]
    male = c["birth"]["gender"] == "male"
    forward = (p["year"]["kan"] % 2 == 0) == male
    t = c["instant"]
    if forward:
        i = bisect.bisect_right(terms.times, t)
        if i >= len(terms.times):
            raise ChartError("立運計算: 暦データの範囲外です")
    else:
        i = bisect.bisect_right(terms.times, t) - 1
    x = Fraction(abs(t - terms.times[i]), 3 * MS_PER_DAY)
    rounding = SCHOOL_ROUNDING[c["school"]]
    if rounding == "round":
        age = math.floor(x + Fraction(1, 2))
    elif rounding == "ceil":
        age = math.ceil(x)
    else:
        age = math.floor(x)
    ritsuun = max(1, age)
    periods, voids = [], []
    n = 1
    while ritsuun + 10 * (n - 1) <= 100:
        index = p["month"]["index"] + (n if forward else -n)
        periods.append(row(c, index, start_age=ritsuun + 10 * (n - 1)))
        if periods[-1]["isTenchusatsu"]:
            voids.append(n - 1)
        n += 1
    kinds = [k for k, _ in pair_rules(periods[0]["kanshi"], p["day"])]
    flags = {
        "firstPeriodTenchusatsu": periods[0]["isTenchusatsu"],
        "nichizaTenchusatsu": p["day"]["index"] in (10, 11),
        "taihankaiWithDay": "大半会" in kinds,
        "ritchinWithDay": "律音" in kinds,
        "natchinWithDay": "納音" in kinds,
    }
    kake = "none"
    if any(flags.values()) and voids:
        kake = "kakeagari" if voids[0] <= 4 else "kakesagari"
    return {
        "direction": "forward" if forward else "backward",
        "ritsuun": ritsuun,
        "preRitsuun": {"kanshi": p["month"]},
        "periods": periods,
        "tenchusatsuPeriodIndices": voids,
        "kake": {"type": kake, "flags": flags},
    }


def annual(c, start, count):
    return [row(c, year_pillar(y), {"year": y}, y - c["setsunen"]) for y in range(start, start + count)]


def monthly(c, year, month, count):
    out = []
    for i in range(count):
        y = year + (month - 1 + i) // 12
        m = (month - 1 + i) % 12 + 1
        stem_year = y if m >= 2 else y - 1
        out.append(row(c, month_pillar(year_pillar(stem_year) % 10, civil_month_branch(m)), {"year": y, "month": m}))
    return out


def daily(c, date, count):
    out = []
    for i in range(count):
        d = date + dt.timedelta(days=i)
        out.append(row(c, day_pillar(d.year, d.month, d.day), {"year": d.year, "month": d.month, "day": d.day}))
    return out


def hundred(terms, c):
    daiun = luck_periods(terms, c)
    out = []
    for r in annual(c, c["setsunen"], 101):
        age = r["startAge"]
        active = None
        for i, p in enumerate(daiun["periods"]):
            if p["startAge"] > age:
                break
            active = i
        opens = age == 0 or (active is not None and daiun["periods"][active]["startAge"] == age)
        out.append({"row": r, "periodIndex": active, "opensPeriod": opens})
    return out


def month_calendar(c, year, month):
    if not isinstance(month, int) or not 1 <= month <= 12:
        raise ChartError("不正な年月です: %s-%s" % (year, month))
    if not 1897 <= year <= 2068:
        raise ChartError("暦データの範囲外です: %d年（対応: 1897–2068）" % year)
    first = dt.date(year, month, 1)
    last = dt.date(year, month, days_in_month(year, month))
    start = first - dt.timedelta(days=first.weekday())  # Monday on or before
    end = last + dt.timedelta(days=6 - last.weekday())  # Sunday on or after
    p = c["pillars"]
    day_kan = p["day"]["kan"]
    days = []
    d = start
    while d <= end:
        k = kanshi(day_pillar(d.year, d.month, d.day))
        matches = []
        for name in PILLAR_NAMES:
            for kind, rule in branch_matches(p[name], k):
                matches.append({"type": kind, "name": rule, "against": PILLAR_BRANCH_LABELS[name],
                                "isHoushoukyu": name == "day"})
        matches.sort(key=lambda m: (not m["isHoushoukyu"], m["type"] == "sanpou"))
        days.append({
            "dateString": d.isoformat(),
            "dayNum": d.day,
            "isCurrentMonth": d.month == month and d.year == year,
            "kanjiKake": label(k),
            "isTenchusatsu": k["shi"] in c["void"],
            "isMonthTenchusatsu": civil_month_branch(d.month) in c["void"],
            "juudaiStar": main_star(day_kan, k["kan"]),
            "juunidaiStar": sub_star(day_kan, k["shi"]),
            "ihouhoMatches": matches,
        })
        d += dt.timedelta(days=1)
    return {"year": year, "month": month, "isMonthTenchusatsu": civil_month_branch(month) in c["void"], "days": days}


# ---- board and compatibility -------------------------------------------------------------

def board_point(index):
    a = math.radians((index % 60) * 6 - 90)
    return (math.cos(a), math.sin(a))


def board(pillars):
    idx = [pillars[n]["index"] for n in PILLAR_NAMES]
    pts = [board_point(i) for i in idx]
    (x1, y1), (x2, y2), (x3, y3) = pts
    area = abs((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) / 2
    perimeter = sum(math.dist(pts[i], pts[(i + 1) % 3]) for i in range(3))
    return {
        "radius": 1,
        "points": {n: {"x": p[0], "y": p[1]} for n, p in zip(PILLAR_NAMES, pts)},
        "angles": {n: (i % 60) * 6 - 90 for n, i in zip(PILLAR_NAMES, idx)},
        "triangle": {
            "area": area,
            "areaRatio": area / (3 * math.sqrt(3) / 4),
            "centroid": {"x": (x1 + x2 + x3) / 3, "y": (y1 + y2 + y3) / 3},
            "perimeter": perimeter,
            "isDegenerate": len(set(idx)) < 3,
        },
    }


def shoelace(poly):
    return sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly))) / 2


def clip(subject, clipper):
    if len(subject) < 3 or len(clipper) < 3:
        return []
    s = shoelace(clipper)
    s = (s > 0) - (s < 0)
    if s == 0 or abs(shoelace(subject)) < 1e-12:
        return []

    def cross(a, b, p):
        return ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) * s

    def meet(q, p, a, b):
        d = (p[0] - q[0]) * (b[1] - a[1]) - (p[1] - q[1]) * (b[0] - a[0])
        if abs(d) < 1e-12:
            return ((q[0] + p[0]) / 2, (q[1] + p[1]) / 2)
        t = ((a[0] - q[0]) * (b[1] - a[1]) - (a[1] - q[1]) * (b[0] - a[0])) / d
        return (q[0] + t * (p[0] - q[0]), q[1] + t * (p[1] - q[1]))

    poly = list(subject)
    for e in range(len(clipper)):
        if not poly:
            break
        a, b = clipper[e], clipper[(e + 1) % len(clipper)]
        out = []
        for i, p in enumerate(poly):
            q = poly[i - 1]
            p_in, q_in = cross(a, b, p) >= -1e-12, cross(a, b, q) >= -1e-12
            if p_in:
                if not q_in:
                    out.append(meet(q, p, a, b))
                out.append(p)
            elif q_in:
                out.append(meet(q, p, a, b))
        poly = out
    return poly


def overlap(p1, p2):
    b1, b2 = board(p1), board(p2)
    poly = []
    if not b1["triangle"]["isDegenerate"] and not b2["triangle"]["isDegenerate"]:
        tri = lambda b: [(b["points"][n]["x"], b["points"][n]["y"]) for n in PILLAR_NAMES]
        poly = clip(tri(b1), tri(b2))
    area = abs(shoelace(poly)) if len(poly) >= 3 else 0.0
    smaller = min(b1["triangle"]["area"], b2["triangle"]["area"])
    ratio = 0.0 if smaller <= 1e-12 else min(1.0, area / smaller)
    own = {p1[n]["index"] for n in PILLAR_NAMES}
    sharing = []
    for n in PILLAR_NAMES:
        if p2[n]["index"] in own and label(p2[n]) not in sharing:
            sharing.append(label(p2[n]))
    kind = "none" if area < 1e-9 else "focused" if ratio >= 0.6 else "balanced" if ratio >= 0.25 else "spread"
    return {
        "person1Area": b1["triangle"]["area"], "person2Area": b2["triangle"]["area"], "overlapArea": area,
        "overlapRatio": ratio, "sharingPoints": sharing, "relationshipType": kind, "person1": b1, "person2": b2,
        "overlapPolygon": [{"x": x, "y": y} for x, y in poly],
    }


def nikkan(a, b):
    A, B = STEMS[a], STEMS[b]
    ea, eb = stem_element(a), stem_element(b)
    if abs(a - b) == 5:
        kind, phrase = "kangou", "一つに溶け合う組み合わせ"
    else:
        r = (eb - ea) % 5
        kind, phrase = {
            0: ("hiwa", "同じ五行の対等な組み合わせ"),
            1: ("shoushou", A + "が" + B + "を生じる"),
            4: ("shoushou", B + "が" + A + "を生じる"),
            2: ("soukoku", A + "が" + B + "を剋す"),
            3: ("soukoku", B + "が" + A + "を剋す"),
        }[r]
    labels = {"kangou": "干合", "hiwa": "比和", "shoushou": "相生", "soukoku": "相剋"}
    detail = "%s（%s）× %s（%s）／%s" % (A, ELEMENTS[ea], B, ELEMENTS[eb], phrase)
    return {"type": kind, "label": labels[kind], "description": [], "detail": detail}


def aisho(p1, p2):
    L = PILLAR_BRANCH_LABELS
    matches = []
    for e in PILLAR_NAMES:
        for f in PILLAR_NAMES:
            for kind, name in branch_matches(p1[e], p2[f]):
                matches.append({"combination": L[e] + "-" + L[f], "type": kind, "name": name,
                                "isHoushoukyu": e == "day" and f == "day"})
    sangou_sets = [{branch_of(c) for c in g} for _, g in SANGOU]

    def union(x, y, z):
        s = {x, y, z}
        return len(s) == 3 and s in sangou_sets

    for p, q in (("year", "month"), ("month", "day"), ("year", "day")):
        with_day = "day" in (p, q)
        for u in PILLAR_NAMES:
            if union(p1[p]["shi"], p1[q]["shi"], p2[u]["shi"]):
                matches.append({"combination": L[p] + "・" + L[q] + "-" + L[u], "type": "gohou", "name": "三合会局",
                                "isHoushoukyu": with_day and u == "day"})
            if union(p1[u]["shi"], p2[p]["shi"], p2[q]["shi"]):
                matches.append({"combination": L[u] + "-" + L[p] + "・" + L[q], "type": "gohou", "name": "三合会局",
                                "isHoushoukyu": u == "day" and with_day})
    matches.sort(key=lambda m: (not m["isHoushoukyu"], m["type"] == "sanpou"))
    return {"uchuban": overlap(p1, p2), "nikkanRelation": nikkan(p1["day"]["kan"], p2["day"]["kan"]),
            "ihouhoMatches": matches}


# ---- comparison and the run ---------------------------------------------------------------

def differ(expected, actual, path=""):
    """The first difference as text, or None. Key order counts."""
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return "%s: expected an object, got %r" % (path, actual)
        if list(expected) != list(actual):
            return "%s: members %s != %s" % (path, list(expected), list(actual))
        for k in expected:
            d = differ(expected[k], actual[k], path + "." + k)
            if d:
                return d
        return None
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(expected) != len(actual):
            return "%s: expected %r, got %r" % (path, expected, actual)
        for i, (e, a) in enumerate(zip(expected, actual)):
            d = differ(e, a, "%s[%d]" % (path, i))
            if d:
                return d
        return None
    if isinstance(expected, bool) or isinstance(actual, bool) or expected is None or isinstance(expected, str):
        return None if expected == actual and type(expected) is type(actual) else "%s: %r != %r" % (path, expected, actual)
    if isinstance(expected, int) and not isinstance(expected, bool) and isinstance(actual, int):
        return None if expected == actual else "%s: %r != %r" % (path, expected, actual)
    if isinstance(expected, (int, float)) and isinstance(actual, (int, float)):
        return None if abs(expected - actual) <= 1e-9 else "%s: %r != %r" % (path, expected, actual)
    return "%s: %r != %r" % (path, expected, actual)


def run_cli(cli, args):
    out = subprocess.run([cli] + args + ["--json"], capture_output=True, text=True)
    if out.returncode != 0:
        return {"cliFailed": out.returncode, "stderr": out.stderr.strip()}
    return json.loads(out.stdout)


def expect(fn):
    try:
        return fn()
    except ChartError as e:
        return {"error": str(e)}


def birth_args(b, prefix=""):
    y, m, d = b["date"]
    args = ["--" + prefix + "date", "%04d-%02d-%02d" % (y, m, d), "--" + prefix + "gender", b["gender"]]
    if b["time"]:
        args += ["--" + prefix + "time", "%02d:%02d" % b["time"]]
    return args


def random_birth(rng, terms):
    if rng.random() < 0.25:
        # Within a few minutes of a solar term, to exercise the reference term.
        lo = bisect.bisect_left(terms.times, instant(1897, 1, 1, 0, 0))
        hi = bisect.bisect_right(terms.times, instant(2068, 12, 31, 23, 59)) - 1
        t = terms.times[rng.randint(lo, hi)] + rng.randint(-3, 3) * 60_000
        j = dt.datetime.fromtimestamp(t / 1000, dt.timezone(dt.timedelta(hours=9)))
        date, time = (j.year, j.month, j.day), (j.hour, j.minute)
        if rng.random() < 0.2:
            time = None
    else:
        day = dt.date(1897, 1, 1) + dt.timedelta(days=rng.randrange((dt.date(2068, 12, 31) - dt.date(1897, 1, 1)).days + 1))
        date = (day.year, day.month, day.day)
        time = (rng.randrange(24), rng.randrange(60)) if rng.random() < 0.75 else None
    return {"date": date, "time": time, "gender": rng.choice(["male", "female"])}


def computed_part(answer):
    """The part of an answer this script computes: rows without their
    headline interaction, compatibility without its texts."""
    if isinstance(answer.get("rows"), list):
        return {**answer, "rows": [{k: v for k, v in r.items() if k != "strongest"} for r in answer["rows"]]}
    if "aisho" in answer:
        return {"aisho": answer["aisho"]}
    return answer


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--births", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "bin", "hoshido-cli"))
    opts = parser.parse_args()
    rng = random.Random(opts.seed)
    terms = Terms(TABLE)
    counts = {}
    failures = []

    def check(kind, args, expected):
        counts[kind] = counts.get(kind, 0) + 1
        actual = computed_part(run_cli(opts.cli, args))
        d = differ(expected, actual)
        if d:
            failures.append("%s %s\n    %s" % (kind, " ".join(args), d))

    for n in range(opts.births):
        b = random_birth(rng, terms)
        school = rng.choice(list(SCHOOL_ROUNDING))
        base = birth_args(b) + ["--school", school]
        try:
            c = chart(terms, b, school)
        except ChartError as e:
            check("chart", ["chart"] + base, {"error": str(e)})
            continue

        start = rng.randint(1897, 2060)
        try:
            bundle = {"daiun": luck_periods(terms, c), "nenun": annual(c, start, 12), "uchuban": board(c["pillars"])}
        except ChartError as e:
            bundle = {"error": str(e)}
        counts["chart"] = counts.get("chart", 0) + 1
        actual = run_cli(opts.cli, ["chart"] + base + ["--start-year", str(start)])
        got = actual.get("bundle", actual)
        if "bundle" in actual:
            got = {k: got[k] for k in ("daiun", "nenun", "uchuban")}
            pillars = actual["bundle"]["meishiki"]["insen"]["pillars"]
            if pillars != c["pillars"]:
                failures.append("chart pillars %s\n    %r != %r" % (" ".join(base), c["pillars"], pillars))
        d = differ(bundle, got)
        if d:
            failures.append("chart %s --start-year %d\n    %s" % (" ".join(base), start, d))

        y, m = rng.randint(1897, 2067), rng.randint(1, 12)
        count = rng.randint(1, 30)
        check("monthly", ["fortune"] + base + ["--from", "%d-%02d" % (y, m), "--count", str(count)],
              {"rows": monthly(c, y, m, count)})
        day = dt.date(rng.randint(1897, 2067), rng.randint(1, 12), rng.randint(1, 28)) + dt.timedelta(days=rng.randint(0, 3))
        count = rng.randint(1, 40)
        check("daily", ["fortune"] + base + ["--from", day.isoformat(), "--count", str(count)],
              {"rows": daily(c, day, count)})
        if n % 4 == 0:
            check("hundred", ["fortune"] + base + ["--hundred"], expect(lambda: {"rows": hundred(terms, c)}))

        cy = rng.randint(1897, 2068) if rng.random() < 0.95 else rng.choice([1896, 2069, 2100, 1500])
        cm = rng.randint(1, 12) if rng.random() < 0.95 else rng.choice([0, 13, 99])
        check("calendar", ["calendar"] + base + ["--year", str(cy), "--month", str(cm)],
              expect(lambda: {"calendar": month_calendar(c, cy, cm)}))

        partner = random_birth(rng, terms)
        if rng.random() < 0.03:
            partner["date"] = (partner["date"][0], 2, 30)

        def compat():
            c2 = chart(terms, partner, school)
            return {"aisho": aisho(c["pillars"], c2["pillars"])}

        check("aisho", ["aisho"] + base + birth_args(partner, "partner-"), expect(compat))

    total = sum(counts.values())
    print("checked %d births: %s; comparisons %d, differences %d" % (
        opts.births, ", ".join("%s %d" % kv for kv in sorted(counts.items())), total, len(failures)))
    for f in failures[:10]:
        print("  " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
