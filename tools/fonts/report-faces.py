#!/usr/bin/env python3
"""Writes the report's own faces into web/src/report/fonts/ (committed; rerun
after changing the character set). Needs Debian's fonts-noto-cjk,
fonts-dejavu-core and python3-fonttools with python3-brotli.

The report prints in a static CFF cut of Noto Serif JP: WebKit's PDF writer
draws the glyphs of a CFF face as small Type 3 procedures of the glyphs used,
while the variable web face costs a variation pass per glyph and its hundred
unicode-range slices, and a TrueType face is embedded whole (no subsetting),
so printing takes three times as long and the PDF is two to ten times larger.
The character set is code page 932 and Latin-1; anything else falls back to
the page's Noto Serif JP. Their licences ship with the page as
web/public/licenses/report-fonts.txt.
The two marks ✦ ✧ come from DejaVu Sans (which the system fallback used) as a
face of their own, so that the whole DejaVu file is not embedded for them.

  /usr/bin/python3 tools/fonts/report-faces.py
"""
import pathlib

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / 'web/src/report/fonts'
NOTO = '/usr/share/fonts/opentype/noto/NotoSerifCJK-{}.ttc'  # face 0 is the JP cut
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


def write(source, points, out, font_number=0):
    font = TTFont(source, fontNumber=font_number)
    options = subset.Options()
    options.flavor = 'woff2'
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=points)
    subsetter.subset(font)
    font.flavor = 'woff2'
    font.save(OUT / out)


points = japanese_set() - {ord(c) for c in MARKS}
write(NOTO.format('Regular'), points, 'report-serif-400.woff2')
write(NOTO.format('Bold'), points, 'report-serif-700.woff2')
write(DEJAVU, {ord(c) for c in MARKS}, 'report-marks.woff2')
