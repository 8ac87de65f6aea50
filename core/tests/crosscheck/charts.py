#!/usr/bin/python3
"""Checks hoshido-cli's charts against a second, separately written calculation.

Draws random births from 1897 to 2068 (a fixed seed, so runs repeat), many of
them within minutes or a day of a solar term, computes each chart here from
the solar-term table and the traditional tables written out afresh, and
compares it with `hoshido-cli chart --json` under both schools, with and
without a birth time: pillars, governing term, day count, solar-term year,
hidden stems, stars, void branches, energy tally, guardians, patterns and the
warning; for every fifth birth also `hoshido-cli family --json`.

    core/tests/crosscheck/charts.py [--births N] [--seed S] [--cli PATH]

Prints a summary and the first differences; exits 1 when any differ.
"""
import argparse
import bisect
import datetime as dt
import json
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
TABLE = os.path.join(ROOT, "core", "engine", "data", "solar_terms.json")
JST = dt.timezone(dt.timedelta(hours=9))

STEMS = "甲乙丙丁戊己庚辛壬癸"
BRANCHES = "子丑寅卯辰巳午未申酉戌亥"
ELEMENTS = "木火土金水"
STEM_ELEMENT = dict(zip(STEMS, "木木火火土土金金水水"))
BRANCH_ELEMENT = dict(zip(BRANCHES, "水土木木土火火土金金土水"))
GENERATES = {"木": "火", "火": "土", "土": "金", "金": "水", "水": "木"}
CONTROLS = {"木": "土", "土": "水", "水": "火", "火": "金", "金": "木"}


def yang(stem):
    return STEMS.index(stem) in (0, 2, 4, 6, 8)


def stem_with(element, is_yang):
    return [s for s in STEMS if STEM_ELEMENT[s] == element and yang(s) == is_yang][0]


def kanshi_index(stem, branch):
    for i in range(60):
        if STEMS[i % 10] == stem and BRANCHES[i % 12] == branch:
            return i
    raise ValueError(stem + branch)


# ---- the solar-term table --------------------------------------------------------------

class Terms:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        rows = []
        for record in data["years"]:
            for e in record["setsuiri"]:
                at = dt.datetime.fromisoformat(e["at"])
                rows.append((at, e["sekki"], e["monthShi"], record["year"]))
        rows.sort()
        self.rows = rows
        self.times = [r[0] for r in rows]
        self.risshun = [r for r in rows if r[1] == "立春"]
        self.risshun_times = [r[0] for r in self.risshun]


# ---- the independent chart --------------------------------------------------------------

ZOKAN = {  # branch: [(last day, stem), ...]
    "子": [(31, "癸")],
    "丑": [(9, "癸"), (12, "辛"), (31, "己")],
    "寅": [(7, "戊"), (14, "丙"), (31, "甲")],
    "卯": [(31, "乙")],
    "辰": [(9, "乙"), (12, "癸"), (31, "戊")],
    "巳": [(5, "戊"), (14, "庚"), (31, "丙")],
    "午": [(19, "己"), (31, "丁")],
    "未": [(9, "丁"), (12, "乙"), (31, "己")],
    "申": [(10, "戊"), (13, "壬"), (31, "庚")],
    "酉": [(31, "辛")],
    "戌": [(9, "辛"), (12, "丁"), (31, "戊")],
    "亥": [(12, "甲"), (31, "壬")],
}

# First (寅) month stem by year stem: 五虎遁.
TIGER_MONTH = {"甲": "丙", "己": "丙", "乙": "戊", "庚": "戊", "丙": "庚", "辛": "庚", "丁": "壬", "壬": "壬", "戊": "甲", "癸": "甲"}

MAIN_STARS = {  # (relation, same yin-yang) -> star
    ("same", True): "貫索星", ("same", False): "石門星",
    ("gen", True): "鳳閣星", ("gen", False): "調舒星",
    ("ctl", True): "禄存星", ("ctl", False): "司禄星",
    ("ctlme", True): "車騎星", ("ctlme", False): "牽牛星",
    ("genme", True): "龍高星", ("genme", False): "玉堂星",
}
STAR_ELEMENT = {"貫索星": "木", "石門星": "木", "鳳閣星": "火", "調舒星": "火", "禄存星": "土",
                "司禄星": "土", "車騎星": "金", "牽牛星": "金", "龍高星": "水", "玉堂星": "水"}
TWELVE = ["天貴星", "天恍星", "天南星", "天禄星", "天将星", "天堂星", "天胡星", "天極星", "天庫星", "天馳星", "天報星", "天印星"]
ENERGY = {"天貴星": 9, "天恍星": 7, "天南星": 10, "天禄星": 11, "天将星": 12, "天堂星": 8,
          "天胡星": 4, "天極星": 2, "天庫星": 5, "天馳星": 1, "天報星": 3, "天印星": 6}
NOBLE_START = {"甲": "亥", "乙": "午", "丙": "寅", "丁": "酉", "戊": "寅", "己": "酉", "庚": "巳", "辛": "子", "壬": "申", "癸": "卯"}
VOID_GROUPS = ["戌亥", "申酉", "午未", "辰巳", "寅卯", "子丑"]
GUARDIANS = """
甲 丁庚 丁庚 丙癸 庚丙 庚壬 癸庚 癸庚 癸庚 庚丁 庚丁 庚丁 庚丁
乙 丙戊 丙戊 丙癸 丙癸 癸丙 癸丙 癸丙 癸丙 丙癸 癸丙 癸辛 丙戊
丙 壬戊 壬甲 壬庚 壬己 壬甲 壬庚 壬庚 壬庚 壬戊 壬癸 甲壬 甲戊
丁 甲庚 甲庚 甲庚 庚甲 甲庚 甲庚 壬庚 甲壬 甲庚 甲庚 甲庚 甲庚
戊 丙甲 丙甲 丙甲 丙甲 甲丙 甲丙 壬甲 癸甲 丙癸 丙癸 甲丙 甲丙
己 丙甲 丙甲 丙庚 甲癸 丙癸 癸丙 癸丙 癸丙 丙癸 丙癸 甲丙 丙甲
庚 丁甲 丙丁 戊甲 丁甲 甲丁 壬戊 壬癸 丁甲 丁甲 丁甲 甲壬 丁丙
辛 丙戊 丙壬 己壬 壬甲 壬甲 壬甲 壬己 壬庚 壬甲 壬甲 壬甲 壬丙
壬 戊丙 丙丁 庚丙 戊辛 甲庚 壬辛 癸庚 辛甲 戊丁 甲庚 甲丙 戊丙
癸 丙辛 丙丁 辛丙 庚辛 丙辛 辛庚 庚辛 庚辛 丁甲 辛丙 辛甲 庚辛
"""
GUARDIAN_CELL = {}
for line in GUARDIANS.strip().splitlines():
    day_stem, *cells = line.split()
    for branch, cell in zip(BRANCHES, cells):
        GUARDIAN_CELL[(day_stem, branch)] = (cell[0], cell[1])


def relation(me, other):
    a, b = STEM_ELEMENT[me], STEM_ELEMENT[other]
    if a == b:
        return "same"
    if GENERATES[a] == b:
        return "gen"
    if CONTROLS[a] == b:
        return "ctl"
    if CONTROLS[b] == a:
        return "ctlme"
    return "genme"


def main_star(day, other):
    return MAIN_STARS[(relation(day, other), yang(day) == yang(other))]


def twelve_star(day, branch):
    start = BRANCHES.index(NOBLE_START[day])
    at = BRANCHES.index(branch)
    steps = (at - start) % 12 if yang(day) else (start - at) % 12
    return TWELVE[steps]


def harming(stem):
    controller = [e for e in ELEMENTS if CONTROLS[e] == STEM_ELEMENT[stem]][0]
    return stem_with(controller, yang(stem))


def chart(terms, y, m, d, time, school):
    clock = time or (12, 0)
    birth = dt.datetime(y, m, d, clock[0], clock[1], tzinfo=JST)
    i = bisect.bisect_right(terms.times, birth) - 1
    if i < 0 or birth >= terms.times[-1] + dt.timedelta(days=35):
        return {"error": "暦データの範囲外です: %d-%d-%d" % (y, m, d)}
    j = bisect.bisect_right(terms.risshun_times, birth) - 1
    if j < 0:
        return {"error": "暦データの範囲外です（立春データなし）: %d年" % y}
    at, sekki, month_branch_index, _ = terms.rows[i]
    setsunen = terms.risshun[j][3]
    year_stem, year_branch = STEMS[(setsunen - 1984) % 10], BRANCHES[(setsunen - 1984) % 12]
    month_branch = BRANCHES[month_branch_index]
    month_stem = STEMS[(STEMS.index(TIGER_MONTH[year_stem]) + (month_branch_index - 2) % 12) % 10]
    day_index = (dt.date(y, m, d).toordinal() - dt.date(2000, 1, 1).toordinal() + 54) % 60
    day_stem, day_branch = STEMS[day_index % 10], BRANCHES[day_index % 12]
    elapsed = (dt.date(y, m, d) - at.astimezone(JST).date()).days
    days = max(1, elapsed + (1 if school == "shugakuin" else 0))

    def pick(branch):
        n = min(31, max(1, days))
        return next(s for last, s in ZOKAN[branch] if n <= last)

    hidden = {"year": pick(year_branch), "month": pick(month_branch), "day": pick(day_branch)}
    branches = {"year": year_branch, "month": month_branch, "day": day_branch}
    stems = {"year": year_stem, "month": month_stem, "day": day_stem}

    stars = {"north": main_star(day_stem, year_stem), "center": main_star(day_stem, hidden["month"]),
             "south": main_star(day_stem, month_stem), "east": main_star(day_stem, hidden["day"]),
             "west": main_star(day_stem, hidden["year"])}
    jusei = {"early": twelve_star(day_stem, year_branch), "middle": twelve_star(day_stem, day_branch),
             "late": twelve_star(day_stem, month_branch)}

    group = VOID_GROUPS[day_index // 10]
    void = {"group": group, "branches": [BRANCHES.index(g) for g in group],
            "hasBirthYear": year_branch in group, "hasBirthMonth": month_branch in group}

    rows = []
    by = {e: 0 for e in ELEMENTS}
    for source, s in [("yearKan", year_stem), ("monthKan", month_stem), ("dayKan", day_stem),
                      ("yearZokan", hidden["year"]), ("monthZokan", hidden["month"]), ("dayZokan", hidden["day"])]:
        points = [ENERGY[twelve_star(s, branches[p])] for p in ("year", "month", "day")]
        rows.append({"source": source, "kan": STEMS.index(s), "gogyo": STEM_ELEMENT[s], "points": points,
                     "subtotal": sum(points)})
        by[STEM_ELEMENT[s]] += sum(points)
    total = sum(by.values())
    best = max(by.values())
    dominant = next(e for e in ELEMENTS if by[e] == best)
    suuriho = {"total": total,
               "scores": dict(zip(["mokku", "kaku", "doko", "ginku", "suiku"], [by[e] for e in ELEMENTS])),
               "byGogyo": by, "dominant": dominant, "breakdown": rows}

    primary, secondary = GUARDIAN_CELL[(day_stem, month_branch)]
    imigami = []
    for g in (primary, secondary):
        if harming(g) not in imigami:
            imigami.append(harming(g))
    all_hidden = "".join(s for b in branches.values() for _, s in ZOKAN[b])
    pillar_stems = "".join(stems.values())

    def presence(s):
        return {"target": s, "tenkan": s in pillar_stems, "zokan": s in all_hidden}

    shugoshin = {"primary": primary, "secondary": secondary, "imigami": imigami,
                 "presence": {"primaryInMeishiki": primary in pillar_stems + all_hidden,
                              "secondaryInMeishiki": secondary in pillar_stems + all_hidden},
                 "detail": {"primary": presence(primary), "secondary": presence(secondary),
                            "imigami": [presence(s) for s in imigami]}}

    patterns = []
    me = STEM_ELEMENT[day_stem]
    mother = [e for e in ELEMENTS if GENERATES[e] == me][0]
    wealth = CONTROLS[me]
    if total > 0 and by[mother] * 2 >= total:
        patterns.append("jusei-kaku")
    if total > 0 and by[wealth] * 2 >= total:
        patterns.append("juzai-kaku")

    def flows(line):
        e = [STAR_ELEMENT[s] for s in line]
        return e == ["金", "水", "木"] or e == ["木", "水", "金"]

    if flows([stars["north"], stars["center"], stars["south"]]) or flows([stars["east"], stars["center"], stars["west"]]):
        patterns.append("houjun-kyoku")
    vertical = [(stars["north"], stars["center"]), (stars["center"], stars["south"])]
    if any({STAR_ELEMENT[a], STAR_ELEMENT[b]} == {"水", "火"} for a, b in vertical):
        patterns.append("suigyaku-kyoku")
    if any({STAR_ELEMENT[a], STAR_ELEMENT[b]} == {"木", "金"} for a, b in vertical):
        patterns.append("suitaku-kyoku")

    warnings = []
    if time is None:
        same_day = [r for r in terms.rows if r[0].astimezone(JST).date() == dt.date(y, m, d)]
        if same_day:
            warnings.append("節入り日（%s）の生まれですが出生時刻が未指定のため、12時0分と仮定しました。"
                            "時刻によって月柱・蔵干が変わる可能性があります。" % same_day[0][1])

    def kanshi(s, b):
        i = kanshi_index(s, b)
        return {"index": i, "kan": i % 10, "shi": i % 12}

    return {
        "pillars": {p: kanshi(stems[p], branches[p]) for p in ("year", "month", "day")},
        "governingSekki": {"name": sekki, "atMs": int(at.timestamp() * 1000)},
        "daysFromSetsuiri": days,
        "setsunen": setsunen,
        "zokan": {p: STEMS.index(hidden[p]) for p in hidden},
        "nijuhachigen": {p: [STEMS.index(s) for _, s in ZOKAN[branches[p]]] for p in branches},
        "yosen": {"stars": stars, "jusei": jusei},
        "tenchusatsu": void,
        "suuriho": suuriho,
        "shugoshin": shugoshin,
        "kakukyoku": patterns,
        "warnings": warnings,
        "stems": stems,
        "hidden": hidden,
    }


def family(c, gender):
    d = c["stems"]["day"]
    e = STEM_ELEMENT[d]
    parent_of = {v: k for k, v in GENERATES.items()}
    controller_of = {v: k for k, v in CONTROLS.items()}

    def flip(element, s):
        return stem_with(element, not yang(s))

    def keep(element, s):
        return stem_with(element, yang(s))

    haha = flip(parent_of[e], d)
    chichi = flip(controller_of[STEM_ELEMENT[haha]], haha)
    sobo = flip(parent_of[STEM_ELEMENT[chichi]], chichi)
    sofu = flip(controller_of[STEM_ELEMENT[sobo]], sobo)
    if gender == "male":
        spouse = flip(CONTROLS[e], d)
        son, daughter = keep(controller_of[e], d), flip(controller_of[e], d)
        gson = keep(controller_of[STEM_ELEMENT[son]], son)
        gdaughter = flip(controller_of[STEM_ELEMENT[son]], son)
    else:
        spouse = flip(controller_of[e], d)
        son, daughter = flip(GENERATES[e], d), keep(GENERATES[e], d)
        gson = flip(GENERATES[STEM_ELEMENT[daughter]], daughter)
        gdaughter = keep(GENERATES[STEM_ELEMENT[daughter]], daughter)
    members = [sofu, sobo, chichi, haha, d, flip(e, d), d, spouse, son, daughter, gson, gdaughter]
    places = [("year-kan", c["stems"]["year"]), ("month-kan", c["stems"]["month"]), ("day-kan", d),
              ("year-zokan", c["hidden"]["year"]), ("month-zokan", c["hidden"]["month"]), ("day-zokan", c["hidden"]["day"])]
    presence = [[p for p, s in places if s == m] for m in members]
    present = sum(1 for i, p in enumerate(presence) if i != 6 and p)

    nodes = [(c["stems"]["day"], "kan", "day"), (c["pillars_branch"]["day"], "shi", "day"),
             (c["stems"]["month"], "kan", "month"), (c["pillars_branch"]["month"], "shi", "month"),
             (c["stems"]["year"], "kan", "year"), (c["pillars_branch"]["year"], "shi", "year")]
    counts = {"hiwa": 0, "sousei": 0, "soukoku": 0}
    for i in range(6):
        for j in range(i + 1, 6):
            a, b = nodes[i], nodes[j]
            if a[2] != b[2] and a[1] != b[1]:
                continue  # diagonal
            ea = STEM_ELEMENT[a[0]] if a[1] == "kan" else BRANCH_ELEMENT[a[0]]
            eb = STEM_ELEMENT[b[0]] if b[1] == "kan" else BRANCH_ELEMENT[b[0]]
            if ea == eb:
                counts["hiwa"] += 1
            elif GENERATES[ea] == eb or GENERATES[eb] == ea:
                counts["sousei"] += 1
            else:
                counts["soukoku"] += 1
    return {"kan": [STEMS.index(s) for s in members], "presence": presence, "presentCount": present, "counts": counts}


# ---- comparison ---------------------------------------------------------------------------

def engine_view(m):
    k = m["koyomi"]
    return {
        "pillars": m["insen"]["pillars"],
        "governingSekki": k["governingSekki"],
        "daysFromSetsuiri": k["daysFromSetsuiri"],
        "setsunen": k["setsunen"],
        "zokan": m["insen"]["zokan"],
        "nijuhachigen": m["insen"]["nijuhachigen"],
        "yosen": m["yosen"],
        "tenchusatsu": m["tenchusatsu"],
        "suuriho": m["suuriho"],
        "shugoshin": m["shugoshin"],
        "kakukyoku": [p["id"] for p in m["kakukyoku"]],
        "warnings": m["warnings"],
    }


def run_cli(cli, args):
    out = subprocess.run([cli] + args, capture_output=True, text=True, check=False)
    if out.returncode != 0:
        raise RuntimeError("%s exited %d: %s" % (args, out.returncode, out.stderr))
    return json.loads(out.stdout)


def random_births(terms, count, rng):
    first, last = dt.datetime(1897, 1, 1, tzinfo=JST), dt.datetime(2068, 12, 31, 23, 59, tzinfo=JST)
    near = [r for r in terms.rows if first <= r[0] <= last]
    births = []
    for n in range(count):
        kind = n % 4
        if kind in (0, 1):  # anywhere in the range
            t = first + dt.timedelta(minutes=rng.randrange(int((last - first).total_seconds() // 60)))
        else:  # within minutes or a day of a solar term
            at = rng.choice(near)[0].astimezone(JST)
            offset = rng.choice([-1, 0, 0, 1]) if kind == 2 else rng.randint(-1440, 1440)
            t = at + dt.timedelta(minutes=offset)
        timed = rng.random() < 0.6 or kind == 2
        births.append((t.year, t.month, t.day, (t.hour, t.minute) if timed else None,
                       rng.choice(["male", "female"])))
    return births


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--births", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=20261215)
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "bin", "hoshido-cli"))
    args = parser.parse_args()

    terms = Terms(TABLE)
    rng = random.Random(args.seed)
    differences = []
    charts = families = 0
    for n, (y, m, d, time, gender) in enumerate(random_births(terms, args.births, rng)):
        base = ["--date", "%04d-%02d-%02d" % (y, m, d), "--gender", gender, "--json"]
        if time:
            base += ["--time", "%02d:%02d" % time]
        for school in ("takao-standard", "shugakuin"):
            label = "%04d-%02d-%02d %s %s %s" % (y, m, d, "%02d:%02d" % time if time else "--:--", gender, school)
            mine = chart(terms, y, m, d, time, school)
            result = run_cli(args.cli, ["chart"] + base + ["--school", school])
            charts += 1
            if "error" in mine or "error" in result:
                if mine.get("error") != result.get("error"):
                    differences.append((label, "error", mine.get("error"), result.get("error")))
                continue
            theirs = engine_view(result["bundle"]["meishiki"])
            for key, value in theirs.items():
                if mine[key] != value:
                    differences.append((label, key, mine[key], value))
            if n % 5 == 0:
                mine["pillars_branch"] = {p: BRANCHES[mine["pillars"][p]["shi"]] for p in mine["pillars"]}
                expected = family(mine, gender)
                got = run_cli(args.cli, ["family"] + base + ["--school", school])
                families += 1
                view = {"kan": [e["kan"] for e in got["family"]["entries"]],
                        "presence": [e["presence"] for e in got["family"]["entries"]],
                        "presentCount": got["family"]["presentCount"], "counts": got["graph"]["counts"]}
                for key in view:
                    if view[key] != expected[key]:
                        differences.append((label, "family." + key, expected[key], view[key]))
    print("births %d, charts compared %d, family trees compared %d, differences %d"
          % (args.births, charts, families, len(differences)))
    for label, key, mine, theirs in differences[:20]:
        print("  %s %s: expected %s, engine %s" % (label, key, json.dumps(mine, ensure_ascii=False),
                                                  json.dumps(theirs, ensure_ascii=False)))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
