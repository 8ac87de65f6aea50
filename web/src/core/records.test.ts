// Real answers of every binding, with the real text bundle installed, run
// through the strict record schemas: a member the core writes that the types
// do not know, or one they expect that the core leaves out, fails here.
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  ageDisplayModes,
  coreTables,
  ageOf,
  applyTerms,
  applyTermsToList,
  buildChartBundle,
  checkCoreRecords,
  compatibility,
  type CompatibilityPerson,
  type FortunePeriod,
  dayPillar,
  diagnosisModules,
  familyTree,
  fortuneRows,
  hundredYearRows,
  installTextBundle,
  monthCalendar,
  pieSlices,
  resolvePassage,
  schoolComparison,
  schools,
  summerTime,
  termCandidates,
  termPairs,
  textCatalogue,
  textVocabulary,
} from './core';
import type { ChartBundle, ChartInput } from './records';
import { FORTUNE_MODULE_IDS } from './moduleIds';
import { annualRowsSchema, dailyRowsSchema, monthlyRowsSchema, strictRecordCheck } from './schemas';

const TODAY = { year: 2026, month: 6, day: 15 };
const noon = { hour: 12, minute: 0 };
const person = (
  year: number,
  month: number,
  day: number,
  gender: 'male' | 'female',
  time = noon,
): ChartInput => ({
  date: { year, month, day },
  time,
  gender,
  name: '',
});
const CHART = person(1990, 6, 15, 'female');
const CHARTS: [string, ChartInput, string][] = [
  ['1990-06-15 noon, female', CHART, 'takao-standard'],
  ['1990-06-15 noon, male, other school', person(1990, 6, 15, 'male'), 'shugakuin'],
  [
    '1960-01-19 without birth time',
    { date: { year: 1960, month: 1, day: 19 }, gender: 'male', name: '山田 太郎' },
    'takao-standard',
  ],
  ['2000-02-29 late evening', person(2000, 2, 29, 'female', { hour: 23, minute: 59 }), 'shugakuin'],
  ['first year of the table', person(1897, 2, 10, 'male'), 'takao-standard'],
  ['last year of the table', person(2068, 12, 31, 'female'), 'takao-standard'],
];

function bundleOf(input: ChartInput, schoolId = 'takao-standard', tone = 'standard'): ChartBundle {
  const r = buildChartBundle(input, schoolId, {}, tone, TODAY);
  if (!r.bundle) throw new Error(r.error);
  return r.bundle;
}

function value<T>(r: { ok: true; value: T } | { ok: false; error: string }): T {
  if (!r.ok) throw new Error(r.error);
  return r.value;
}

beforeAll(async () => {
  // The content merge script is plain JavaScript outside the page.
  const merge = new URL('../../../tools/content/bundle.mjs', import.meta.url).href;
  const { loadBundle } = (await import(/* @vite-ignore */ merge)) as { loadBundle: (dir: string) => unknown };
  const bundleText = JSON.stringify(loadBundle(fileURLToPath(new URL('../../../content', import.meta.url))));
  checkCoreRecords(strictRecordCheck);
  expect(installTextBundle(bundleText)).toEqual({ ok: true });
});
afterAll(() => checkCoreRecords(undefined));

describe('the strict check itself', () => {
  it('rejects a member the types do not know and a missing one', () => {
    const day = dayPillar(1990, 6, 15);
    expect(() => strictRecordCheck('kanshi', { ...day, extra: 1 })).toThrow();
    const { meishiki, ...rest } = bundleOf(CHART);
    expect(() => strictRecordCheck('chartBundle', { bundle: rest })).toThrow(/meishiki/);
    expect(() =>
      strictRecordCheck('chartBundle', {
        bundle: { ...rest, meishiki: { ...meishiki, warnings: undefined } },
      }),
    ).toThrow(/warnings/);
  });
});

describe('chart bundle', () => {
  it.each(CHARTS)('%s', (_, input, schoolId) => {
    for (const tone of ['standard', 'assertive', 'gentle']) {
      const bundle = bundleOf(input, schoolId, tone);
      expect(bundle.meishiki.schoolId).toBe(schoolId);
      expect(bundle.meishiki.input.time).toEqual(input.time);
      expect(bundle.meishiki.interpretation.sections.length).toBeGreaterThan(0);
      expect(bundle.nenun.map((r) => r.at.year)).toEqual([...Array(12).keys()].map((i) => 2025 + i));
    }
  });

  it('takes the overrides and gives the user message on failure', () => {
    const r = buildChartBundle(
      CHART,
      'takao-standard',
      { 'center:龍高星': ['私の龍高星'] },
      'standard',
      TODAY,
    );
    expect(r.bundle?.meishiki.yosen.stars.center).toBe('龍高星');
    expect(r.bundle?.meishiki.interpretation.sections[0]?.paragraphs[0]).toContain('私の龍高星');
    expect(buildChartBundle(person(2023, 2, 29, 'male'), 'takao-standard', {}, 'standard', TODAY)).toEqual({
      bundle: null,
      error: '2023年2月は28日までです',
    });
    expect(buildChartBundle(CHART, 'nope', {}, 'standard', TODAY).error).toBe('未知の流派です: nope');
  });
});

describe('overall diagnosis and compatibility', () => {
  it.each(['standard', 'assertive', 'gentle'] as const)(
    'eight modules for a chart in the %s tone',
    (tone) => {
      for (const ageDisplayMode of ['man-nenrei', 'setsuiri', 'kazoedoshi']) {
        const modules = value(
          diagnosisModules({
            input: CHART,
            schoolId: 'takao-standard',
            tone,
            ageDisplayMode,
            today: { year: 2026, month: 6 },
          }),
        );
        expect(modules.map((m) => m.id)).toEqual(textVocabulary().fortuneModules.map((m) => m.id));
        expect(modules.every((m) => m.paragraphs.length > 0)).toBe(true);
      }
    },
  );

  it('previews, shared templates, term names and the missing date', () => {
    const preview = value(
      diagnosisModules({ today: { year: 2026, month: 6 }, ids: ['keyPersons', 'innerEssence'] }),
    );
    expect(preview.map((m) => m.id)).toEqual(['keyPersons', 'innerEssence']);
    const custom = value(
      diagnosisModules({
        input: CHART,
        today: { year: 2026, month: 6 },
        schoolId: 'takao-standard',
        customTexts: { wealthFortune: ['共有の文'] },
        labelOverrides: { yosen: '表の星' },
      }),
    );
    expect(custom.find((m) => m.id === 'wealthFortune')).toMatchObject({
      isCustom: true,
      paragraphs: ['共有の文'],
    });
    expect(diagnosisModules({ input: CHART, schoolId: 'takao-standard' } as never)).toEqual({
      ok: false,
      error: '今日の日付がありません',
    });
  });

  const partner = person(1992, 3, 21, 'male');
  it.each(['normal', 'romance', 'friendship'] as const)('compatibility in the %s mode', (mode) => {
    const pairs: [CompatibilityPerson, CompatibilityPerson][] = [
      [{ input: CHART }, { input: partner }],
      [{ input: CHART }, { input: CHART }],
      [{ pillars: { year: 0, month: 42, day: 38 } }, { pillars: { year: 20, month: 40, day: 7 } }],
    ];
    for (const [person1, person2] of pairs) {
      const r = value(compatibility({ person1, person2, schoolId: 'takao-standard', mode }));
      expect(r.texts.dayStem.length).toBeGreaterThan(0);
      expect(r.texts.interactions.map((i) => i.name)).toEqual([
        ...new Set(r.aisho.ihouhoMatches.map((m) => m.name)),
      ]);
    }
    expect(
      compatibility({ person1: { input: CHART }, person2: { input: person(2023, 2, 29, 'male') }, mode }),
    ).toEqual({
      ok: false,
      error: '2023年2月は28日までです',
    });
  });
});

describe('fortunes, calendar and diagrams', () => {
  it('month calendars across the table and its limits', () => {
    for (const [input, schoolId] of [
      [CHART, 'takao-standard'],
      [CHARTS[2]![1], 'shugakuin'],
    ] as const) {
      for (const [year, month] of [
        [1897, 1],
        [2026, 2],
        [2026, 12],
        [2068, 12],
      ] as const) {
        const calendar = value(monthCalendar(input, schoolId, year, month));
        expect(calendar.days.filter((d) => d.isCurrentMonth)).toHaveLength(
          new Date(Date.UTC(year, month, 0)).getUTCDate(),
        );
      }
    }
    expect(monthCalendar(CHART, 'takao-standard', 2069, 1)).toEqual({
      ok: false,
      error: '暦データの範囲外です: 2069年（対応: 1897–2068）',
    });
    expect(monthCalendar(CHART, 'takao-standard', 2026, 13)).toEqual({
      ok: false,
      error: '不正な年月です: 2026-13',
    });
  });

  it('annual, monthly and daily rows with their headlines', () => {
    // The precise shape of each precision, beyond the common row type.
    const raw = (from: FortunePeriod, count: number) => ({
      rows: value(fortuneRows(CHART, 'takao-standard', from, count)),
    });
    expect(annualRowsSchema.parse(raw({ year: 2025 }, 12)).rows[0]?.strongest).toMatchObject({
      name: '天剋地冲',
      against: '日支',
    });
    expect(monthlyRowsSchema.parse(raw({ year: 2026, month: 1 }, 12)).rows).toHaveLength(12);
    expect(dailyRowsSchema.parse(raw({ year: 2026, month: 12, day: 29 }, 7)).rows.at(-1)?.at).toEqual({
      year: 2027,
      month: 1,
      day: 4,
    });
    expect(fortuneRows(CHART, 'takao-standard', { year: 2026 }, 0)).toEqual({
      ok: false,
      error: '件数は 1〜1000 です: 0',
    });
  });

  it.each(CHARTS)('hundred-year rows, family and graph, pie of %s', (_, input, schoolId) => {
    const bundle = bundleOf(input, schoolId);
    const rows = value(hundredYearRows(input, schoolId));
    expect(rows[0]?.row.at.year).toBe(bundle.meishiki.koyomi.setsunen);
    expect(rows.filter((r) => r.opensPeriod)).toHaveLength(bundle.daiun.periods.length + 1);

    const { family, graph } = value(familyTree(input, schoolId));
    expect(family.gender).toBe(input.gender);
    expect(graph.edges).toHaveLength(15);

    const byGogyo = bundle.meishiki.suuriho.byGogyo;
    const slices = value(pieSlices(Object.entries(byGogyo).map(([key, v]) => ({ key, value: v }))));
    expect(slices.reduce((sum, s) => sum + s.ratio, 0)).toBeCloseTo(1, 12);
  });

  it('pie edge cases', () => {
    expect(value(pieSlices([{ key: '木', value: 0 }]))).toEqual([]);
    expect(pieSlices([{ key: '木', value: 'x' as unknown as number }])).toEqual({
      ok: false,
      error: '円グラフの項目が不正です: {"key":"木","value":"x"}',
    });
    expect(value(pieSlices([{ key: '木', value: 3 }], { startAngleDeg: 0, labelRadius: 0.5 }))[0]?.pathD).toBe(
      'M 0 -1 A 1 1 0 1 1 0 1 A 1 1 0 1 1 0 -1 Z',
    );
  });
});

describe('comparisons', () => {
  it('both schools, both sides of a solar term and summer time, as the strict schemas read them', () => {
    const comparison = value(schoolComparison(person(1990, 8, 18, 'female')));
    expect(comparison.schools.map((d) => d.schoolId)).toEqual(['takao-standard', 'shugakuin']);
    expect(comparison.summary).toBe('流派による違い: 月支の蔵干（戊→壬）、胸の星（司禄星→玉堂星）、格・局（なし→芳順局）、立運（3歳→4歳）');

    const untimed = value(termCandidates({ date: { year: 1964, month: 9, day: 8 }, gender: 'male', name: '' }, 'shugakuin'));
    expect(untimed?.term.label).toBe('白露 00:00');
    expect(untimed?.before.adopt).toBeNull();
    expect(untimed?.after.adopt).toEqual({ date: { year: 1964, month: 9, day: 8 }, time: '00:00' });
    const near = value(termCandidates(person(1990, 6, 6, 'female', { hour: 8, minute: 16 }), 'takao-standard'));
    expect([near?.reason, near?.minutesFromTerm]).toEqual(['nearTerm', 30]);
    expect(value(termCandidates(CHART, 'takao-standard'))).toBeNull();

    expect(value(summerTime(person(1951, 5, 6, 'male', { hour: 1, minute: 0 })))).toEqual({
      from: '1951-05-06 01:00',
      until: '1951-09-09 01:00',
      standard: { date: { year: 1951, month: 5, day: 6 }, time: '00:00' },
      ambiguous: false,
    });
    expect(value(summerTime(CHART))).toBeNull();
    expect(summerTime(person(2023, 2, 29, 'male'))).toEqual({ ok: false, error: '2023年2月は28日までです' });
  });
});

describe('texts and vocabulary', () => {
  it('the catalogue of the real bundle, passages and term names', () => {
    const catalogue = textCatalogue();
    expect(catalogue).toHaveLength(127);
    const first = catalogue[0]!;
    expect(value(resolvePassage(first.id))).toEqual(first.defaultParagraphs);
    expect(value(resolvePassage(first.id, { [first.id]: ['私の文'] }, 'gentle'))).toEqual(['私の文']);
    expect(resolvePassage('')).toEqual({ ok: true, value: [] });

    const pairs = termPairs({ yosen: '表の星', centerStar: '主星' });
    expect(pairs.length).toBeGreaterThan(0);
    const sample = `${pairs[0]!.from}の話`;
    expect(applyTerms(sample, pairs)).toBe(`${pairs[0]!.to}の話`);
    expect(applyTermsToList([sample, 'ほか'], pairs)).toEqual([`${pairs[0]!.to}の話`, 'ほか']);
  });

  it('tables the page reads from the core', () => {
    expect(coreTables()).toEqual({
      calendarRange: { firstYear: 1897, lastYear: 2068 },
      defaultSchoolId: 'takao-standard',
      defaultInput: { date: { year: 1990, month: 6, day: 15 }, time: { hour: 12, minute: 0 }, gender: 'female', name: '' },
      defaultAgeDisplayMode: 'man-nenrei',
      fortuneModuleIds: [...FORTUNE_MODULE_IDS],
      relationModes: ['normal', 'romance', 'friendship'],
      tones: textVocabulary().tones.map((t) => t.id),
    });
  });

  it('fixed data: vocabulary, schools, age modes', () => {
    expect(textVocabulary().tones.map((t) => t.id)).toEqual(['standard', 'assertive', 'gentle']);
    expect(schools().map((s) => s.id)).toEqual(['takao-standard', 'shugakuin']);
    expect(ageDisplayModes().map((m) => m.id)).toEqual(['man-nenrei', 'setsuiri', 'kazoedoshi']);
    expect(['man-nenrei', 'setsuiri', 'kazoedoshi', 'other'].map((m) => ageOf(2026, 1990, 1989, m))).toEqual([
      36, 37, 37, 36,
    ]);
  });
});
