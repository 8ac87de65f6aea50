import { describe, expect, it } from 'vitest';
import { birthText, chapterDensity, numberLeaves, printedSections, reportFileTitle, splitChapters, type LeafId } from './reportPlan';

const leaves = (ids: LeafId[]) => numberLeaves(new Set(ids)).map((l) => `${l.footerMark} ${l.id}`);

describe('leaf numbering', () => {
  it.each([
    { ids: ['base', 'energy', 'shukumei', 'kaiun', 'fortune', 'zukai'], marks: ['一 base', '二 energy', '三 shukumei', '四 kaiun', '五 fortune', '了 zukai'] },
    { ids: ['base', 'energy', 'fortune', 'zukai'], marks: ['一 base', '二 energy', '三 fortune', '了 zukai'] },
    { ids: ['base'], marks: ['了 base'] },
  ] as { ids: LeafId[]; marks: string[] }[])('$ids', ({ ids, marks }) => {
    expect(leaves(ids)).toEqual(marks);
  });

  it('opens each leaf with its number and title', () => {
    const all = numberLeaves(new Set<LeafId>(['base', 'energy', 'shukumei', 'kaiun', 'fortune', 'zukai', 'unsei', 'hyakunen', 'koyomi']));
    expect(all.map((l) => l.line)).toEqual([
      '第一葉｜宿命の基本カルテ',
      '第二葉｜エネルギー・行動領域の解析',
      '第三葉｜鑑定文・宿命の章',
      '第四葉｜鑑定文・開運の章',
      '第五葉｜総合診断',
      '第六葉｜図解・家系',
      '第七葉｜運勢（大運・年運）',
      '第八葉｜100年運表',
      '第九葉｜暦カレンダー',
    ]);
    expect(all.at(-1)?.footerMark).toBe('了');
  });
});

describe('printed sections', () => {
  const sections = [
    { id: 'honshitsu', title: '本質', paragraphs: ['中心星の話'] },
    { id: 'tekishoku', title: '適職', paragraphs: ['適職の話'] },
    { id: 'tenchusatsu', title: '天中殺', paragraphs: ['既定'] },
  ];
  const terms = { text: (v: string) => v.replaceAll('中心星', '主星'), list: (v: string[]) => v.map((p) => p.replaceAll('中心星', '主星')) };

  it('prints a rewrite’s non-blank lines as typed and the rest with term names; switched-off sections are left out', () => {
    const rewrites: Record<string, string> = { tenchusatsu: '一行目\n\n  \n中心星のまま' };
    const printed = printedSections(sections, { tekishoku: false }, (k) => rewrites[k], terms);
    expect(printed).toEqual([
      { key: 'honshitsu', title: '本質', paragraphs: ['主星の話'] },
      { key: 'tenchusatsu', title: '天中殺', paragraphs: ['一行目', '中心星のまま'] },
    ]);
    expect(splitChapters(printed).kaiun.map((s) => s.key)).toEqual(['tenchusatsu']);
  });

  it.each([
    [2200, 'normal'],
    [2500, 'middle'],
    [3800, 'middle'],
    [4000, 'small'],
  ] as const)('a chapter of %i characters prints at the %s density', (length, density) => {
    expect(chapterDensity([{ key: 'x', title: 't', paragraphs: ['字'.repeat(length - 100), '字'.repeat(100)] }])).toBe(density);
  });
});

it.each([
  [{ hour: 9, minute: 5 }, '1990年6月5日 9時05分'],
  [undefined, '1990年6月5日（時刻不明）'],
])('birth time %o prints as %s', (time, text) => {
  expect(birthText({ year: 1990, month: 6, day: 5 }, time)).toBe(text);
});

it.each([
  ['山田花子', '山田花子様_算命学鑑定書'],
  ['', 'お客様_算命学鑑定書'],
])('the file title of "%s" is %s', (name, title) => {
  expect(reportFileTitle(name)).toBe(title);
});
