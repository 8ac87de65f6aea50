#!/usr/bin/env python3
"""Writes the page's own faces (committed; rerun after changing a character
set or the program's texts). Needs Debian's fonts-noto-cjk, fonts-dejavu-core
and python3-fonttools with python3-brotli.

Report faces (web/src/report/fonts/). The report prints in a static CFF cut of
Noto Serif JP: WebKit's PDF writer draws the glyphs of a CFF face as small
Type 3 procedures of the glyphs used, while the variable web face costs a
variation pass per glyph and its hundred unicode-range slices, and a TrueType
face is embedded whole (no subsetting), so printing takes three times as long
and the PDF is two to ten times larger. The character set is code page 932
and Latin-1; anything else falls back to the page's Noto Serif JP. The two
marks ✦ ✧ come from DejaVu Sans (which the system fallback used) as a face of
their own, so that the whole DejaVu file is not embedded for them.

Screen faces (web/src/app/fonts/). The screens draw the program's own texts
(the appraisal texts, the engine's tables and the page's labels) in one file
per family and weight holding just their characters, with a unicode-range of
exactly those characters; the variable Noto faces' unicode-range slices stay
behind them for anything else, such as the characters of a client's name.
The program's texts reach most of the hundred-odd slices, and a chart whose
texts reach a slice not drawn before waits for it and lays its text out
again.

The screen faces are plain OpenType files, not WOFF2: the page draws its
first screen in them, and decoding four WOFF2 files took the page's main
thread about 65 ms of its start. The desktop program stores its page
compressed anyway, and decodes it in its own process.

Their licences ship with the page as web/public/licenses/fonts.txt.

  /usr/bin/python3 tools/fonts/faces.py [--screen-only]
"""
import os
import pathlib
import re
import sys

# The same inputs give the same files: the faces' time stamp is fixed, so
# rerunning the script leaves unchanged faces unchanged.
os.environ.setdefault('SOURCE_DATE_EPOCH', '1735689600')  # 2025-01-01

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
REPORT = ROOT / 'web/src/report/fonts'
SCREEN = ROOT / 'web/src/app/fonts'
NOTO = '/usr/share/fonts/opentype/noto/Noto{}CJK-{}.ttc'  # face 0 is the JP cut
DEJAVU = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
MARKS = '✦✧'


def japanese_set():
    """What Japanese text is typed with: every character of code page 932 (JIS X 0208 with the
    NEC and IBM extensions, such as the 髙 and 﨑 of names), and Latin-1."""
    points = set()
    for point in range(0x20, 0x10000):
        try:
            chr(point).encode('cp932')
            points.add(point)
        except UnicodeEncodeError:
            pass
    return points | set(range(0xA0, 0x100))


def program_set():
    """Every character of the program's own texts: the appraisal texts, the
    engine's tables and the page's sources (tests left out), with printable
    ASCII and Latin-1."""
    sources = [*ROOT.glob('content/**/*.json'), *ROOT.glob('core/engine/**/*.[ch]pp'),
               *ROOT.glob('core/engine/data/*.json'), *ROOT.glob('core/api/*.[ch]pp'),
               *ROOT.glob('core/texts/*.[ch]pp'),
               *(p for p in ROOT.glob('web/src/**/*.ts*') if '.test.' not in p.name)]
    points = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    for path in sources:
        points |= {ord(c) for c in path.read_text(encoding='utf-8') if ord(c) >= 0xA0}
    return points


def ranges(points):
    """A CSS unicode-range for the code points, runs joined."""
    runs, ordered = [], sorted(points)
    start = prev = ordered[0]
    for point in ordered[1:] + [None]:
        if point is not None and point == prev + 1:
            prev = point
            continue
        runs.append(f'U+{start:X}' if start == prev else f'U+{start:X}-{prev:X}')
        if point is not None:
            start = prev = point
    return ', '.join(runs)


def parse_ranges(text):
    """The code points of a CSS unicode-range."""
    points = set()
    for part in text.split(','):
        low, _, high = part.strip()[2:].partition('-')
        points |= set(range(int(low, 16), int(high or low, 16) + 1))
    return points


def rest_faces(package, held):
    """A package's unicode-range faces again, without the characters `held`
    by the program's faces: WebKit loads every face of a font-family list whose
    range holds a character shown, even when an earlier face draws it."""
    folder = ROOT / 'node_modules' / package
    css = (folder / 'index.css').read_text(encoding='utf-8')
    faces = []
    for rule in re.findall(r'@font-face \{(.*?)\}', css, re.S):
        left = parse_ranges(re.search(r'unicode-range: ([^;]+);', rule).group(1)) - held
        if not left:
            continue
        url = re.search(r'url\(\./([^)]+)\)', rule).group(1)
        to = os.path.relpath(folder / url, SCREEN)
        rule = re.sub(r'url\(\./[^)]+\)', f"url('{to}')", rule)
        rule = re.sub(r'unicode-range: [^;]+;', f'unicode-range: {ranges(left)};', rule)
        faces.append('@font-face {' + rule + '}')
    return faces


def write(source, points, out, font_number=0):
    """Subsets `source` to `points` and saves it as WOFF2 or, for a name
    ending in .otf, as a plain OpenType file."""
    flavor = None if out.suffix == '.otf' else 'woff2'
    font = TTFont(source, fontNumber=font_number)
    options = subset.Options()
    options.flavor = flavor
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=points)
    subsetter.subset(font)
    font.flavor = flavor
    font.save(out)
    return set(font.getBestCmap())


def face_rule(family, weight, held, file, display):
    weight_line = f'\n  font-weight: {weight};' if weight else ''
    return f"""@font-face {{
  font-family: '{family}';{weight_line}
  font-display: {display};
  unicode-range: {ranges(held)};
  src: url('./{file}') format('{'opentype' if file.endswith('.otf') else 'woff2'}');
}}"""


def write_css(folder, comment, rules):
    (folder / 'faces.css').write_text(f'/* Written by tools/fonts/faces.py: {comment} */\n' + '\n'.join(rules) + '\n',
                                      encoding='utf-8')


# Each face's unicode-range is what it holds, so that a character it lacks
# (an emoji of a label) goes straight to the next face.
points = program_set()
faces = []
held_by_family = {}
for family, name in (('Sans', 'HOSHIDO Sans'), ('Serif', 'HOSHIDO Serif')):
    held_by_all = set(points)
    for weight, cut in ((400, 'Regular'), (700, 'Bold')):
        file = f'screen-{family.lower()}-{weight}.otf'
        held = write(NOTO.format(family, cut), points, SCREEN / file)
        held_by_all &= held
        faces.append(face_rule(name, weight, held, file, 'swap'))
    faces += rest_faces(f'@fontsource-variable/noto-{family.lower()}-jp', held_by_all)
    held_by_family[family] = held_by_all
write_css(SCREEN, "the screens' faces for the program's own characters,\n"
          "   then the variable Noto faces for every other character.", faces)

# The report prints the program's own characters in the screens' serif faces
# above, already loaded when it prints; its own faces hold the rest of code
# page 932, loaded only for a report that shows one of them (a client's name).
if '--screen-only' not in sys.argv:
    points = japanese_set() - {ord(c) for c in MARKS} - held_by_family['Serif']
    rules = []
    for weight, cut in ((400, 'Regular'), (700, 'Bold')):
        file = f'report-serif-{weight}.woff2'
        held = write(NOTO.format('Serif', cut), points, REPORT / file)
        rules.append(face_rule('HOSHIDO Report Serif', weight, held, file, 'block'))
    marks = write(DEJAVU, {ord(c) for c in MARKS}, REPORT / 'report-marks.woff2')
    rules.append(face_rule('HOSHIDO Report Marks', None, marks, 'report-marks.woff2', 'block'))
    write_css(REPORT, "the report's faces.", rules)
